// Transform magnitudes as levels in dBm.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "dsp/Dbm.h"

TEST(Dbm, LevelsAgainstTheDefinitionAndTheSubstitutes)
{
    const float inf = std::numeric_limits<float>::infinity();
    const int32_t n = 1024;  // N / 2 = 512 reads 10 dBm
    // A level is 20 * log10(magnitude / 512) + 10, so 5120, ten times the reference, reads 30 and
    // 51.2 reads -10. Zero of either sign gives minus infinity, while NaN and infinity are
    // replaced by 30.
    struct Case {
        float magnitude, level;
    } cases[] = {
        {512, 10},        {5120, 30},   {51.2f, -10},  {1, float(20 * std::log10(1.0 / 512) + 10)},
        {0, -inf},        {-0.0f, -inf}, {std::nanf(""), 30}, {inf, 30},
        {std::numeric_limits<float>::denorm_min(), float(20 * std::log10(1.4012984643e-45 / 512) + 10)},
        {std::numeric_limits<float>::max(), float(20 * std::log10(3.4028234664e38 / 512) + 10)},
    };
    // The extra last element keeps its 7 unless the conversion writes past the count it was given.
    std::vector<float> in, out(std::size(cases) + 1, 7.0f);
    for (const Case& c : cases) in.push_back(c.magnitude);
    LevelsDbm(in.data(), out.data(), int32_t(in.size()), n);
    for (size_t k = 0; k < in.size(); ++k) EXPECT_FLOAT_EQ(out[k], cases[k].level) << in[k];
    EXPECT_EQ(out.back(), 7.0f) << "nothing is written beyond the bins asked for";
}

TEST(Dbm, InPlaceAndEmpty)
{
    // Length 512 puts 10 dBm at magnitude 256; 1024 is four times that, about 22.04 dBm.
    std::vector<float> v{256, 0, 1024};
    LevelsDbm(v.data(), v.data(), 3, 512);
    EXPECT_FLOAT_EQ(v[0], 10);
    EXPECT_EQ(v[1], -std::numeric_limits<float>::infinity());
    EXPECT_FLOAT_EQ(v[2], float(20 * std::log10(4.0) + 10));
    LevelsDbm(v.data(), v.data(), 0, 512);
    // A count of zero or less has to return before either pointer is touched, as both are null
    // here.
    LevelsDbm(nullptr, nullptr, -1, 512);
    EXPECT_FLOAT_EQ(v[0], 10) << "no bins: nothing read or written";
}
