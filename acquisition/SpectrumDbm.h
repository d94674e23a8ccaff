// The computer spectrum of a time record in dBm, apart from the window: the acquisition
// pass and w5-cli both make it here.
//
// May include: the standard library, Qt Core, wavelib/, dsp/.
#pragma once

#include <cstdint>

class TWaveData;
struct TSignal;

// Sizes of the computer spectrum for n samples.
struct TFftSize {
    int32_t Log2 = 0;
    int32_t Size = 1;
};

// The largest transform: 2^20 points.
inline constexpr int32_t kMaxFftLog2 = 20;

// The smallest power of two not below n, with 2^maxLog2 as the largest size.
// A record of fewer than two samples still gets a transform of one point, so that a
// broken frame never leads to a shift by a negative or huge count.
TFftSize FftSizeFor(int32_t n, int32_t maxLog2);
// Where n samples start when they are centred in a transform of nFFT points.
int32_t FftPad(int32_t nFFT, int32_t n);

// n samples of `time` copied to sample `pad` of the work record `fft` (2^log2 samples
// whose others the caller keeps at zero), the Hann window, the transform, and the first
// nFFT / 2 magnitudes (no more than `out` holds) as levels in dBm into `out`, which
// becomes a spectrum of XStep = fft's SampleRate / nFFT. The caller keeps pad + n
// within the work record.
void SpectrumDbm(TWaveData& engine, const TSignal& time, int32_t n, int32_t pad, int log2,
                 TSignal& fft, TSignal& out);
