// The magnitude to dBm conversion of the computer spectrum.
#include "dsp/Dbm.h"

#include <cmath>
#include <limits>

namespace {

// What a failing log10 yields under the program's math error policy.
constexpr double kFailedLog = 1.0;

float LevelDbm(float magnitude, double halfN)
{
    if (magnitude == 0) return -std::numeric_limits<float>::infinity();
    const double ratio = magnitude / halfN;
    const double lg = std::isfinite(ratio) && ratio > 0 ? std::log10(ratio) : kFailedLog;
    return static_cast<float>(20 * lg + 10);
}

} // namespace

void LevelsDbm(const float* magnitudes, float* dbm, int32_t bins, int32_t nFFT)
{
    const double halfN = nFFT / 2.0;
    for (int32_t k = 0; k < bins; ++k) dbm[k] = LevelDbm(magnitudes[k], halfN);
}
