/*
 * Rounds each level up to a float, so comparing float samples with it decides just as the double
 * would.
 */
#include "dsp/MeasureBands.h"

#include <cmath>
#include <limits>

static_assert(kMeasureBlock == 64, "a block's changes are one 64-bit mask");

namespace {

float SmallestFloatAtLeast(double l)
{
    float f = static_cast<float>(l);
    // The cast rounds to nearest: 0.7 gives about 0.69999999, which lies below, so the next float,
    // about 0.70000005, is taken.
    if (double(f) < l) f = std::nextafter(f, std::numeric_limits<float>::infinity());
    return f;
}

} // namespace

TBands::TBands(std::span<const double, kBandLevels> levels)
{
    for (int k = 0; k < kBandLevels; ++k) at_[size_t(k)] = SmallestFloatAtLeast(levels[size_t(k)]);
}
