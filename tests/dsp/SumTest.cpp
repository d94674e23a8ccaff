// The lane sum behind the records' means: every vector path to the bit of the plain
// one, and its error against a double-precision sum.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

#include "dsp/Sum.h"

namespace {

// 1 + 0.5 sin with a little noise: a level far from zero, where a single float32
// running sum loses most, as a d.c.-coupled trace does.
std::vector<float> OffsetSine(size_t n)
{
    std::vector<float> v(n);
    uint32_t s = 4242;
    for (size_t i = 0; i < n; ++i) {
        s = s * 1664525u + 1013904223u;
        const double noise = 0.01 * (double(s >> 8) / double(1 << 24) - 0.5);
        v[i] = float(1 + 0.5 * std::sin(2 * std::numbers::pi * 7.3 * double(i) / double(n)) + noise);
    }
    return v;
}

double DoubleSum(const float* x, size_t n)
{
    double s = 0;
    for (size_t i = 0; i < n; ++i) s += x[i];
    return s;
}

TEST(LaneSum, EveryPathGivesThePlainLoopsBitsAtEveryLength)
{
    const std::vector<float> x = OffsetSine((1 << 20) + 45);
    for (size_t n : {size_t(0), size_t(1), size_t(31), size_t(32), size_t(33), size_t(1000),
                     x.size()}) {
        SCOPED_TRACE(n);
        const double plain = LaneSumOn(TScanPath::Scalar, x.data(), int64_t(n));
        EXPECT_NEAR(plain, DoubleSum(x.data(), n), 1e-6 * double(n) + 1e-9);
        for (TScanPath path : {TScanPath::Sse2, TScanPath::Avx2}) {
            if (!ScanPathAvailable(path)) continue;
            EXPECT_EQ(LaneSumOn(path, x.data(), int64_t(n)), plain);
        }
        EXPECT_EQ(LaneSum(x.data(), int64_t(n)), plain);
    }
    EXPECT_EQ(LaneSum(x.data(), -5), 0.0);
}

// Each lane adds a thirty-second of the samples: over a million samples near 1 the lanes
// err by 3.2e-7 of the double-precision sum, one float32 running sum by 2e-5.
TEST(LaneSum, AMillionSamplesAreSummedTo1e6OfADoublePrecisionSum)
{
    const std::vector<float> x = OffsetSine(1 << 20);
    const double reference = DoubleSum(x.data(), x.size());
    const double lanes = LaneSum(x.data(), int64_t(x.size()));
    EXPECT_LT(std::abs(lanes - reference) / reference, 1e-6);

    float running = 0;
    for (float v : x) running += v;
    EXPECT_GT(std::abs(running - reference), 10 * std::abs(lanes - reference))
        << "the lanes are not more accurate than one running sum";
}

TEST(LaneSum, NonFiniteSamplesPropagate)
{
    std::vector<float> x(100, 1.0f);
    x[70] = std::numeric_limits<float>::quiet_NaN();
    EXPECT_TRUE(std::isnan(LaneSum(x.data(), 100)));
    EXPECT_EQ(LaneSum(x.data(), 70), 70.0);
    x[70] = std::numeric_limits<float>::infinity();
    EXPECT_EQ(LaneSum(x.data(), 100), std::numeric_limits<double>::infinity());
}

} // namespace
