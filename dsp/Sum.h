// The sum of a run of float32 samples at memory speed: 32 float32 partial sums that
// take every 32nd sample, folded in double at the end. Each partial sum sees a
// thirty-second of the run, so its rounding error is a thirty-second of one running
// float32 sum's, and the lanes map straight onto the vector registers.
//
// Every path (the plain loop, SSE2, AVX2 - chosen as the min/max scan chooses) adds the
// same samples into the same lanes in the same order, so all give the same bits. NaN and
// infinities propagate as in any sum.
//
// May include: the standard library, dsp/ColumnScan.h (the path choice).
#pragma once

#include <cstdint>

#include "dsp/ColumnScan.h"

// Sum of data[0..n-1]; 0 for n <= 0.
double LaneSum(const float* data, int64_t n);
// The same on one path; a path the processor lacks falls back to the plain loop.
double LaneSumOn(TScanPath path, const float* data, int64_t n);
