// The vector paths of the dBm conversion against its definition in double: the error
// bound over the whole float range and every transform length, the special magnitudes,
// the bits of one path against the other, and runs of every length around the vector
// width.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "dsp/Dbm.h"

namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();

std::vector<TScanPath> VectorPaths()
{
    std::vector<TScanPath> paths;
    for (TScanPath p : {TScanPath::Sse2, TScanPath::Avx2})
        if (ScanPathAvailable(p) && p != TScanPath::Scalar) paths.push_back(p);
    return paths;
}

// Magnitudes from the smallest subnormal to the largest float, a few thousand per
// octave and the float's own neighbours of the powers of two.
std::vector<float> Magnitudes()
{
    std::vector<float> m;
    // Among the subnormals a step of the factor rounds back to the same float.
    for (float x = std::numeric_limits<float>::denorm_min(); x < 3e38f;
         x = std::max(x * 1.00021f, std::nextafter(x, kInf))) {
        m.push_back(x);
        m.push_back(std::nextafter(x, 0.0f));
    }
    for (int e = -149; e < 128; ++e) {
        const float p = std::ldexp(1.0f, e);
        m.insert(m.end(), {p, std::nextafter(p, 0.0f), std::nextafter(p, kInf)});
    }
    m.push_back(std::numeric_limits<float>::max());
    return m;
}

TEST(DbmPaths, EveryPathKeepsWithinTheBoundOfTheDefinition)
{
    const std::vector<float> m = Magnitudes();
    std::vector<float> want(m.size()), got(m.size());
    for (int32_t n : {2, 4, 1024, 1000, 65536, 1 << 20, 1 << 30}) {
        SCOPED_TRACE(n);
        LevelsDbmOn(TScanPath::Scalar, m.data(), want.data(), int32_t(m.size()), n);
        for (TScanPath path : VectorPaths()) {
            LevelsDbmOn(path, m.data(), got.data(), int32_t(m.size()), n);
            double worst = 0;
            size_t at = 0;
            for (size_t k = 0; k < m.size(); ++k) {
                const double d = std::abs(double(got[k]) - double(want[k]));
                if (d > worst) worst = d, at = k;
            }
            EXPECT_LE(worst, 2e-4) << "magnitude " << m[at] << " path " << int(path);
            EXPECT_LE(worst, kDbmErrorBound);
        }
    }
}

TEST(DbmPaths, SpecialMagnitudesReadAsTheDefinitionSays)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const std::vector<float> m{0, -0.0f, nan, -nan, kInf, -kInf, -1, -1e-40f, 512, 1};
    std::vector<float> got(m.size());
    for (TScanPath path : VectorPaths()) {
        LevelsDbmOn(path, m.data(), got.data(), int32_t(m.size()), 1024);
        EXPECT_EQ(got[0], -kInf);
        EXPECT_EQ(got[1], -kInf);
        for (int k = 2; k < 8; ++k) EXPECT_EQ(got[size_t(k)], 30.0f) << m[size_t(k)];
        EXPECT_EQ(got[8], 10.0f) << "a full-scale bin reads exactly +10 dBm";
    }
}

// Runs of every length up to a few vector widths: the tails give the lanes' bits, and
// nothing beyond the run is written.
TEST(DbmPaths, ThePathsGiveEachOthersBitsAtEveryLength)
{
    std::vector<float> m;
    for (int k = 0; k < 40; ++k) m.push_back(float(k * k) * 0.37f + (k % 3 == 0 ? 1e-39f : 0.0f));
    const std::vector<TScanPath> paths = VectorPaths();
    for (int32_t n = 0; n <= int32_t(m.size()); ++n) {
        SCOPED_TRACE(n);
        std::vector<float> first(m.size() + 1, 7.0f);
        LevelsDbmOn(paths.front(), m.data(), first.data(), n, 2048);
        for (TScanPath path : paths) {
            std::vector<float> got(m.size() + 1, 7.0f);
            LevelsDbmOn(path, m.data(), got.data(), n, 2048);
            EXPECT_EQ(got, first);
            EXPECT_EQ(got[size_t(n)], 7.0f);
        }
        std::vector<float> active(m.size() + 1, 7.0f);
        LevelsDbm(m.data(), active.data(), n, 2048);
        EXPECT_EQ(active, first) << "the active path is a vector path";
    }
}

} // namespace
