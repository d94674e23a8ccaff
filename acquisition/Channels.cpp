// Channel slots: a time and a spectrum record per channel, sized to the common record
// length, released (length 0) while the channel is off.
#include <QString>
#include <algorithm>

#include "acquisition/SpectrumDbm.h"
#include "app/MainWindow.h"

namespace {

void ReleaseSlot(TfrmOsc& f, int i)
{
    if (!f.SigT[i] || f.SigT[i]->Count == 0) return;
    if (f.Drv.HasLink()) f.Drv.SendCmd(QString(":CHAN%1:STATE OFF").arg(i + 1), QString(), std::nullopt);
    f.WaveData->SetLength(f.SigT[i], 0);
    f.WaveData->SetLength(f.SigF[i], 0);
}

// The transform buffer of the computer spectrum, centring nPoints samples in it.
void PrepareFftBuffer(TfrmOsc& f, int i)
{
    const TFftSize s = FftSizeFor(f.nPoints, f.MaxFFTLog2);
    f.nFFTLog2 = s.Log2;
    f.nFFT = s.Size;
    f.WaveData->SetLength(f.SigF[i], f.nFFT / 2);
    if (!f.SigFFT) f.SigFFT = f.WaveData->AddSignal(0);
    f.WaveData->SetLength(f.SigFFT, f.nFFT);
    f.SigFFT->FirstSample = FftPad(f.nFFT, f.nPoints);
}

void BuildSlot(TfrmOsc& f, int i)
{
    TWaveData& engine = *f.WaveData;
    if (!f.SigT[i]) {
        f.SigT[i] = engine.AddSignal(0);
        f.SigF[i] = engine.AddSignal(0);
    }
    TSignal* t = f.SigT[i];
    TSignal* s = f.SigF[i];
    t->SampleRate = static_cast<float>(f.Fs);
    s->SampleRate = static_cast<float>(f.Fs);
    // An empty record is new or was released: it starts over with a fresh view.
    if (t->Count == 0) {
        t->ScaleX = 1.0f;
        t->Color = f.KanColor[i];
        s->Color = f.KanColor[i];
        s->ScaleX = t->ScaleX;
    }
    const int32_t n = std::max(f.nPoints, 0);
    engine.SetLength(t, n);
    engine.SetLength(s, n);
    if (f.SpecMode > 0) PrepareFftBuffer(f, i);
}

} // namespace

void TfrmOsc::InitSig(int i, int on)
{
    if (i < 0 || i >= kMaxKan || !WaveData) return;
    if (on == 0)
        ReleaseSlot(*this, i);
    else
        BuildSlot(*this, i);
}
