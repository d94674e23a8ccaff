// The computer spectrum of a channel in dBm and its transducer correction.
#include <QCheckBox>
#include <algorithm>

#include "acquisition/Processing.h"
#include "acquisition/SpectrumDbm.h"
#include "app/MainWindow.h"

// Expects frequencies in ascending order. The points (100, 1) and (200, 3) give 2 at f = 150.
float AfcValue(const std::vector<float>& curve, float f)
{
    // The curve is flat, frequency then value, so an odd trailing number is dropped and every
    // index j below stays even.
    const int32_t size = static_cast<int32_t>(curve.size()) & ~1;
    if (size == 0) return 0;
    const int32_t last = size - 2;
    if (f <= curve[0]) return curve[1];
    if (f >= curve[last]) return curve[last + 1];
    // From the middle down while f lies below, then up while the next point lies below.
    int32_t j = std::max(size / 2 - 1, 0) & ~1;
    while (j > 0 && f < curve[j]) j -= 2;
    while (j + 2 < last && curve[j + 2] < f) j += 2;
    const float f0 = curve[j], v0 = curve[j + 1], f1 = curve[j + 2], v1 = curve[j + 3];
    // Two points at one frequency: the step itself, taken at its lower value.
    if (f1 == f0) return v0;
    return v0 + (f - f0) * (v1 - v0) / (f1 - f0);
}

void ComputeSpectrum(TfrmOsc& f, int i)
{
    TSignal* fft = f.SigFFT;
    TSignal* out = f.SigF[i];
    if (!fft || !out || fft->Count != f.nFFT || f.nFFT < 2) return;
    const int32_t n = std::clamp(std::min(f.nCopy, f.SigT[i]->Count), 0,
                                 std::max(f.nFFT - f.FFTPad, 0));
    SpectrumDbm(*f.WaveData, *f.SigT[i], n, f.FFTPad, f.nFFTLog2, *fft, *out);
}

// Adds in place, so a second call on the same data would apply the curve twice.
void CorrectChannel(TfrmOsc& f, int i)
{
    const std::vector<float>& curve = f.AfcCurve[i];
    if (curve.size() < 2) return;
    TSignal* sig = f.SpecMode == 1 ? f.SigT[i] : f.SigF[i];
    // In mode 2 only the bins that ComputeSpectrum fills are corrected.
    const int32_t n = f.SpecMode == 1 ? sig->Count : std::min(f.nFFT / 2, sig->Count);
    for (int32_t k = 0; k < n; ++k) sig->Data[k] += AfcValue(curve, k * sig->XStep);
}

// The order matters: the correction is in dB and needs levels already in dBm, and the math then
// works on corrected values.
void ProcessChannel(TfrmOsc& f, int i)
{
    if (f.SpecMode == 2) ComputeSpectrum(f, i);
    if (f.swACH->isChecked() && f.SpecMode > 0) CorrectChannel(f, i);
    ChannelMath(f, i);
}
