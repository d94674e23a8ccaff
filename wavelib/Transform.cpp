// The spectrum transform and the Hann window applied to the engine's records; the
// arithmetic itself is in dsp/.
#include <algorithm>
#include <vector>

#include "dsp/Fft.h"
#include "dsp/Window.h"
#include "wavelib/Engine.h"

int32_t TWaveData::Spectrum(TSignal* dst, TSignal* src, int m, int32_t offset)
{
    if (!dst || !src) return 0;
    if (m < 2) {
        if (src->Count < 1) return 0;
        m = 0;
        while (m < kFftMaxLog2 && (int64_t{2} << m) <= src->Count) ++m;
    }
    if (m > kFftMaxLog2) return 0;
    const int32_t n = int32_t{1} << m;
    // A request beyond the record is refused rather than read out of bounds.
    if (offset < 0 || int64_t{offset} + n > src->Count) return 0;
    const float rate = src->SampleRate;
    if (dst != src) SetLength(dst, n);
    float* work = dst == src ? src->Data + offset : dst->Data;
    if (dst != src) std::copy_n(src->Data + offset, n, work);
    SpectrumMagnitudes(work, work, m);
    MarkChanged(dst);
    dst->XStep = rate / static_cast<float>(n);
    dst->SampleRate = 0;
    return n / 2;
}

void TWaveData::HannWindow(TSignal* dst, TSignal* src, int32_t n)
{
    if (!dst && !src) {
        ReleaseHannTable();
        return;
    }
    if (!dst || !src || n < 4 || n % 2 != 0 || n > src->Count) return;
    if (dst != src) {
        if (dst->Count < n) SetLength(dst, n);
        std::copy_n(src->Data, n, dst->Data);
    }
    ApplyHann(dst->Data, n);
    MarkChanged(dst);
}
