/*
 * Picks the transform size for a record and turns its samples into dBm levels, with window and
 * transform working in place in the record fft.
 */
#include "acquisition/SpectrumDbm.h"

#include <algorithm>
#include <cmath>

#include "dsp/Dbm.h"
#include "platform/SatInt.h"
#include "wavelib/Engine.h"

TFftSize FftSizeFor(int32_t n, int32_t maxLog2)
{
    TFftSize s;
    if (n < 2) return s;
    // Truncation gives a power at or below n, doubled once if short: 1000 gives 512, then 1024.
    // The cap leaves room for that doubling.
    s.Log2 = std::min(Trunc32(std::log(static_cast<double>(n)) / std::log(2.0)), maxLog2 - 1);
    s.Size = int32_t{1} << s.Log2;
    if (s.Size < n) {
        ++s.Log2;
        s.Size *= 2;
    }
    return s;
}

int32_t FftPad(int32_t nFFT, int32_t n) { return nFFT > n ? (nFFT - n) / 2 : 0; }

void SpectrumDbm(TWaveData& engine, const TSignal& time, int32_t n, int32_t pad, int log2,
                 TSignal& fft, TSignal& out)
{
    const int32_t nFFT = fft.Count;
    std::copy_n(time.Data, n, fft.Data + pad);
    engine.HannWindow(&fft, &fft, nFFT);
    engine.Spectrum(&fft, &fft, log2, 0);
    const int32_t bins = std::min(nFFT / 2, out.Count);
    LevelsDbm(fft.Data, out.Data, bins, nFFT);
    MarkChanged(&out);
    out.XStep = fft.XStep;
    out.SampleRate = 0;
}
