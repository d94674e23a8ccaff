// The level and position of a spectral line between bins, from the window's kernel.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

#include "dsp/PeakInterp.h"
#include "tests/common/HannLine.h"

TEST(PeakInterp, KernelsAtTheirSpecialPoints)
{
    EXPECT_DOUBLE_EQ(KernelRect(0), 1);
    EXPECT_NEAR(KernelRect(0.5), 2 / std::numbers::pi, 1e-12);
    EXPECT_NEAR(KernelRect(1), 0, 1e-12);
    EXPECT_DOUBLE_EQ(KernelHann(0), 1);
    // The exact comparison needs the limit itself returned close to the pole: the plain formula at
    // 1.0005 gives about 0.4996.
    EXPECT_DOUBLE_EQ(KernelHann(1.0005), 0.5);  // the removable pole at one bin
    EXPECT_NEAR(KernelHann(0.5), (2 / std::numbers::pi) / 0.75, 1e-12);
}

TEST(PeakInterp, HannLineBetweenBins)
{
    const std::vector<float> db = HannLineDb(256, 20.3);
    double delta = 0;
    float err = 0;
    // The pointer goes to the middle bin, and the neighbours on both sides of it must exist. The
    // flags here go with dB values and the Hann kernel; the linear, rectangular case below passes
    // them the other way round.
    const float level = PeakInterp(&db[20], 1, false, true, delta, err);
    EXPECT_NEAR(delta, 0.30, 0.01);
    // By the Hann kernel a bin 0.3 away from the line reads about 0.5 dB low, so returning the
    // bin's own level would fail.
    EXPECT_NEAR(level, 0.0, 0.1);
    EXPECT_LT(err, 0.5f) << "a clean line fits";

    // The same line seen from its neighbour above: the offset points back down.
    const std::vector<float> below = HannLineDb(256, 20.7);
    PeakInterp(&below[21], 1, false, true, delta, err);
    EXPECT_NEAR(delta, -0.30, 0.01);
}

TEST(PeakInterp, LinearValuesWithTheRectangularKernel)
{
    // A rectangular window's bins of a line at 0.25 bins: |sinc| at 0.25, 0.75, 1.25.
    const float p[3] = {float(std::fabs(KernelRect(1.25))), float(KernelRect(0.25)),
                        float(KernelRect(0.75))};
    double delta = 0;
    float err = 0;
    const float a = PeakInterp(&p[1], 1, true, false, delta, err);
    // The upper neighbour is the larger, 0.30 against 0.18, which puts the line above the centre
    // bin.
    EXPECT_NEAR(delta, 0.25, 0.001);
    EXPECT_NEAR(a, 1.0f, 0.001f);
    EXPECT_NEAR(err, 0.0f, 0.001f);
}

TEST(PeakInterp, RefusesWhatIsNoPeak)
{
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* name;
        float p[3];
        float result;
    } cases[] = {
        {"centre below a neighbour", {-3, -6, -2}, -6},
        {"no level at all", {-inf, -inf, -inf}, -inf},
        {"no number", {nan, nan, nan}, nan},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A starting value that differs from the expected 0 shows that the refusal really writes
        // delta; err likewise starts away from 1000.
        double delta = 7;
        float err = 0;
        const float r = PeakInterp(&c.p[1], 1, false, true, delta, err);
        // A refusal returns the centre value unchanged. NaN is not equal to itself, so that case
        // needs its own check.
        EXPECT_TRUE(r == c.result || (std::isnan(r) && std::isnan(c.result)));
        EXPECT_EQ(delta, 0);
        EXPECT_EQ(err, 1000.0f);
    }
}

TEST(PeakInterp, EqualNeighboursTakeTheLowerSide)
{
    const float p[3] = {-10, -1, -10};
    double delta = 0;
    float err = 0;
    PeakInterp(&p[1], 1, false, true, delta, err);
    // Only the sign is fixed: a tie must resolve downwards, not to zero or to the upper side.
    EXPECT_LT(delta, 0);
}
