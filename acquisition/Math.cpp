// The math over passes: current values, running average, minima or maxima of a
// channel against memories of its previous output.
#include <algorithm>

#include "acquisition/Processing.h"
#include "app/MainWindow.h"
#include "platform/ComboBox.h"

namespace {

enum TMath { kCurrent = 0, kAverage = 1, kMinima = 2, kMaxima = 3 };

// The memory takes the record's length and a copy of its samples.
void Remember(TWaveData& engine, TSignal*& memory, const TSignal* sig)
{
    if (!memory) memory = engine.AddSignal(0);
    engine.SetLength(memory, sig->Count);
    std::copy_n(sig->Data, sig->Count, memory->Data);
    MarkChanged(memory);
}

void Apply(int mode, float* x, const float* m, int32_t n, int32_t count)
{
    switch (mode) {
    case kAverage:
        // At a count of 1 the memory weighs as the current value itself.
        if (count == 1) break;
        for (int32_t k = 0; k < n; ++k) x[k] = (x[k] + count * m[k]) / (count + 1);
        break;
    case kMinima:
        for (int32_t k = 0; k < n; ++k)
            if (x[k] > m[k]) x[k] = m[k];
        break;
    case kMaxima:
        for (int32_t k = 0; k < n; ++k)
            if (x[k] < m[k]) x[k] = m[k];
        break;
    default:
        break;
    }
}

} // namespace

void ChannelMath(TfrmOsc& f, int i)
{
    TSignal* t = f.SigT[i];
    TSignal* s = f.SigF[i];
    if (!t || !s) return;
    TWaveData& engine = *f.WaveData;
    if (!f.MemT[i]) Remember(engine, f.MemT[i], t);
    if (!f.MemF[i]) Remember(engine, f.MemF[i], s);
    if (f.MathReset || f.Rescale) {
        Remember(engine, f.MemT[i], t);
        Remember(engine, f.MemF[i], s);
        f.MathCount = 1;
    }
    if (t->Count != f.MemT[i]->Count) return;
    const int mode = f.cbMath->ItemIndex();
    if (f.SpecMode != 2)
        Apply(mode, t->Data, f.MemT[i]->Data, t->Count, f.MathCount);
    else
        Apply(mode, s->Data, f.MemF[i]->Data,
              std::min({f.nFFT / 2, s->Count, f.MemF[i]->Count}), f.MathCount);
    f.MathCount += 1;
    Remember(engine, f.MemT[i], t);
    Remember(engine, f.MemF[i], s);
}
