// The spectrum transform: the in-place complex FFT of 2^m points and the magnitude
// spectrum of real samples, on the widest vector kernels the processor runs.
//
// May include: the standard library, dsp/.
#pragma once

#include <cstdint>

// The largest transform: 2^29 points.
inline constexpr int kFftMaxLog2 = 29;

// The in-place complex FFT of 2^m points, natural order, no scaling:
// sign -1 the forward transform, +1 the one with the positive exponent.
void FFT(int m, float* re, float* im, int sign);

// The 2^m magnitudes of the transform of the 2^m real samples x, into dst (which may
// be x); 0 <= m <= kFftMaxLog2.
void SpectrumMagnitudes(const float* x, float* dst, int m);
