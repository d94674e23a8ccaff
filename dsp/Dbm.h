// Transform magnitudes as levels in dBm.
//
// May include: the standard library.
#pragma once

#include <cstdint>

// dbm[k] = 20 log10(magnitudes[k] / (nFFT / 2)) + 10 for k < bins: a sine of peak 1 V
// on a bin of a Hann-windowed nFFT-point transform reads about +10 dBm. A magnitude of
// 0 gives minus infinity (the drawing clips it); one that gives no finite positive
// ratio (NaN, infinity) gives the math error policy's substitute, 30 dBm. The arrays
// may be the same; otherwise they must not overlap.
void LevelsDbm(const float* magnitudes, float* dbm, int32_t bins, int32_t nFFT);
