// Transform magnitudes as levels in dBm.
//
// The conversion takes a float32 logarithm in vector registers on the path that the
// min/max scan chooses (dsp/ColumnScan.h): SSE2 on every x86-64 processor, AVX2 where
// the processor has it. Against the definition worked out in double its levels differ
// by at most 0.0002 dB (measured; 0.001 dB is the promise) over the whole float range,
// subnormal magnitudes included. The plain path is the definition itself, in double.
// The vector paths give each other's bits.
//
// May include: the standard library, dsp/ColumnScan.h (the path choice).
#pragma once

#include <cstdint>

#include "dsp/ColumnScan.h"

// dbm[k] = 20 log10(magnitudes[k] / (nFFT / 2)) + 10 for k < bins: a sine of peak 1 V
// on a bin of a Hann-windowed nFFT-point transform reads about +10 dBm. A magnitude of
// 0 gives minus infinity (the drawing clips it); one that gives no finite positive
// ratio (NaN, infinity) gives the math error policy's substitute, 30 dBm. The arrays
// may be the same; otherwise they must not overlap.
void LevelsDbm(const float* magnitudes, float* dbm, int32_t bins, int32_t nFFT);
// The same on one path; a path the processor lacks falls back to the plain one.
void LevelsDbmOn(TScanPath path, const float* magnitudes, float* dbm, int32_t bins,
                 int32_t nFFT);

// The largest difference of the vector paths from the definition that the promise allows.
inline constexpr double kDbmErrorBound = 0.001;
