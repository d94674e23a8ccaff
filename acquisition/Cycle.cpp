// One pass of the acquisition cycle: receive a frame per enabled channel, lay the
// records out for the display mode, redraw, and re-arm the run timer.
#include <QLabel>
#include <QLineEdit>
#include <QCheckBox>
#include <QPushButton>
#include <QSlider>
#include <algorithm>
#include <cstring>

#include "acquisition/AutoRange.h"
#include "acquisition/MeasureReadout.h"
#include "acquisition/Processing.h"
#include "app/ProgramDir.h"
#include "app/MainWindow.h"
#include "controls/Enabling.h"
#include "instrument/InstrumentFrames.h"
#include "platform/Clock.h"
#include "platform/Formats.h"
#include "platform/Image.h"
#include "platform/Line.h"
#include "platform/ReadoutLabel.h"
#include "platform/SatInt.h"
#include "platform/Timer.h"

namespace {

// Channels a pass works on: the enabled ones, and only the selected one while the
// instrument delivers the spectrum itself.
bool TakesPart(const TfrmOsc& f, int i)
{
    if (!f.KanOn[i]) return false;
    return f.SpecMode != 1 || i == f.SelKan;
}

void BuildEnabledSlots(TfrmOsc& f)
{
    for (int i = 0; i < f.nKan; ++i)
        if (f.SpecMode != 1 || i == f.SelKan) f.InitSig(i, f.KanOn[i]);
}

// The texts of the "Инфо" tab that a pass builds: each label receives its text once, at
// the end of the pass, and a label whose text came out the same is left alone (a
// selectable label lays its text out again on every new text).
struct TReadoutTexts {
    QString stat, sig, link;
};

TReadoutTexts ReadoutHeaders(const TfrmOsc& f, bool running)
{
    TReadoutTexts t;
    if (!running)
        t.stat = f.LbSpec->text();
    else if (f.SpecMode == 0)
        t.stat = QStringLiteral("ПАРАМЕТРЫ:\n");
    else
        t.stat = QStringLiteral("ПАРАМЕТРЫ FFT:\n");
    t.sig = QStringLiteral("СИГНАЛ:\n");
    t.link = QStringLiteral("ВРЕМЯ:\n");
    return t;
}

void ShowReadouts(TfrmOsc& f, const TReadoutTexts& t)
{
    ShowReadout(f.LbStat, t.stat);
    ShowReadout(f.lbSIG, t.sig);
    ShowReadout(f.LbLink, t.link);
}

// The next recorded frame of channel i, or none when there is none.
const TDemoBuf* ReceiveDemoFrame(TfrmOsc& f, int i)
{
    f.DemoFrame = f.DemoFrame + 1;
    if (f.DemoFrame > kDemoFrames - 1) f.DemoFrame = 0;
    if (i >= static_cast<int>(f.DemoBuf.size())) return nullptr;
    const int r = f.DemoLoadFrame(f.DemoFrame, i, f.edTime->text(), f.edYU->text(), DataDir);
    return r == 1 ? f.DemoBuf[i].get() : nullptr;
}

// The connected instrument's frame of channel i: its waveform, or in spectrum mode 1 the
// spectrum it computed. A sampling rate of its own becomes the records' rate.
const TDemoBuf* ReceiveInstrumentFrame(TfrmOsc& f, int i)
{
    const bool spectrum = f.SpecMode == 1;
    if (ReadInstrumentFrame(f.Drv, i + 1, spectrum, f.InstBuf[i]) < 0) return nullptr;
    const TDemoBuf* frame = f.InstBuf[i].get();
    if (!spectrum && frame->Rate != f.Fs) {
        f.Fs = frame->Rate;
        f.Rescale = true;
    }
    return frame;
}

// The transform buffer keeps zeros round the samples that the spectrum code centres in it.
void ClearFftPadding(TfrmOsc& f)
{
    f.FFTPad = f.SigFFT->FirstSample;
    f.SigFFT->SampleRate = static_cast<float>(f.Fs);
    f.nCopy = std::min(f.nCopy, f.nFFT);
    const int pad = std::clamp(f.FFTPad, 0, f.SigFFT->Count / 2);
    std::fill_n(f.SigFFT->Data, pad, 0.0f);
    std::fill_n(f.SigFFT->Data + f.SigFFT->Count - pad, pad, 0.0f);
}

void CopyFrame(TfrmOsc& f, int i, const TDemoBuf& frame)
{
    f.nCopy = f.nPoints;
    f.FFTPad = 0;
    if (f.SpecMode > 0 && f.SigFFT) ClearFftPadding(f);
    // Two channels may deliver frames of different lengths in one pass: never copy more
    // than the record or the frame holds.
    f.nCopy = std::clamp(f.nCopy, 0, std::min(f.SigT[i]->Count, frame.Count));
    std::copy_n(frame.Data.data(), f.nCopy, f.SigT[i]->Data);
    // The instrument's spectrum brings its bin spacing, which the correction and the
    // readouts read off the record.
    if (frame.XStep > 0) f.SigT[i]->XStep = static_cast<float>(frame.XStep);
}

void AutoRange(TfrmOsc& f, int i)
{
    if (PlotHeight(*f.SigF[i]) == 0 && PlotHeight(*f.SigT[i]) == 0) return;
    const double scale = AruScale(AruPeak(f.SigT[i]->Data, f.nCopy));
    if (!AruChanges(scale, f.ScaleV[i])) return;
    f.ScaleV[i] = scale;
    f.btYUMouseDown(nullptr, Qt::MiddleButton);
}

// Receives channel i's frame into its time record; false when the frame is missing.
bool AcquireChannel(TfrmOsc& f, int i, double& receive)
{
    const double t1 = ElapsedMs();
    const TDemoBuf* frame = f.UseDemo ? ReceiveDemoFrame(f, i) : ReceiveInstrumentFrame(f, i);
    receive += ElapsedMs() - t1;
    if (!frame) return false;
    const int n = frame->Count;
    if (n != f.SigT[i]->Count) {
        f.nPoints = n;
        f.InitSig(i, 1);
        f.Rescale = true;
    }
    CopyFrame(f, i, *frame);
    if (f.cbARU->isChecked()) AutoRange(f, i);
    return true;
}

// A bound spectrum record in dBm: RangeF over the plot height, the reference bar's level
// at 40.
void LayoutSpectrum(TfrmOsc& f, int i, TSignal* sig, TSignal* twin)
{
    sig->ScaleY = f.RangeF[i] / static_cast<float>(PlotHeight(*sig));
    const float ref = static_cast<float>(f.tbRef[i]->value() - 40);
    sig->ZeroY = ref / sig->ScaleY + static_cast<float>(sig->Rect.Top);
    if (f.Rescale) sig->ScaleX = 1e9f;
    sig->EdIzm = QStringLiteral("дБм");
    twin->Rect = sig->Rect;
}

// A time record in volts: eight divisions of ScaleV over the plot height.
void LayoutTime(TfrmOsc& f, int i)
{
    TSignal* sig = f.SigT[i];
    f.BindToPlot(sig);
    const int h = PlotHeight(*sig);
    sig->SampleRate = static_cast<float>(f.Fs);
    sig->XStep = 0;
    if (f.Rescale) sig->ScaleX = 1e9f;
    sig->ScaleY = static_cast<float>(f.ScaleV[i] * 8 / h);
    sig->ZeroY = static_cast<float>(f.tbRef[i]->value() * 0.01 * h);
    sig->EdIzm = QStringLiteral("В");
    f.SigF[i]->Rect = sig->Rect;
}

void LayoutChannel(TfrmOsc& f, int i)
{
    if (f.SpecMode == 1) {
        f.BindToPlot(f.SigT[i]);
        f.SigT[i]->SampleRate = 0;
        LayoutSpectrum(f, i, f.SigT[i], f.SigF[i]);
    } else if (f.SpecMode == 2) {
        f.BindToPlot(f.SigF[i]);
        f.CurSig = f.SigF[f.SelKan];
        f.CurList = &f.SigF;
        LayoutSpectrum(f, i, f.SigF[i], f.SigT[i]);
    } else {
        LayoutTime(f, i);
    }
}

// A running pass has rewritten the channel's time record, and its spectrum record when
// the computer makes the spectrum: their summaries and statistics are stale. An idle
// pass rewrites nothing, so a loaded record keeps what was worked out of it.
void MarkRewritten(TfrmOsc& f, int i)
{
    MarkChanged(f.SigT[i]);
    if (f.SpecMode == 2) MarkChanged(f.SigF[i]);
}

QString Ms(double ms) { return FormatFixed(ms, 9, 0); }

// The cycle's times, in a pass the timer started while running; none otherwise.
QString Timings(TfrmOsc& f, QObject* sender, bool running, double t0, double receive)
{
    const double total = ElapsedMs() - t0;
    if (sender) {
        f.LastCycleMs = ElapsedMs();
        return {};
    }
    if (!running) return {};
    const double cycle = ElapsedMs(&f.LastCycleMs);
    return QStringLiteral("Цикл ") + Ms(cycle) + QStringLiteral(" мс\nПрием ") + Ms(receive) +
           QStringLiteral(" мс\nОбработка ") + Ms(total - receive) + QStringLiteral(" мс");
}

} // namespace

void TfrmOsc::tmRunTimer()
{
    if (SaveBusy || LoadBusy) return;
    tmRun->SetEnabled(false);
    btRunClick(nullptr);
}

void TfrmOsc::btRunClick(QObject* Sender)
{
    if (SelKan < 0 || !OwnEnabled(btRun) || !WaveData) {
        Active = true;
        return;
    }
    const bool running = Running();
    double t0 = 0;
    double receive = 0;
    if (running) {
        BuildEnabledSlots(*this);
        t0 = ElapsedMs();
    }
    CurSig = SigT[SelKan];
    CurList = &SigT;
    if (CurSig) LineTrigA->SetStrokeColor(CurSig->Color);
    TReadoutTexts texts = ReadoutHeaders(*this, running);

    for (int i = 0; i < nKan; ++i) {
        if (!TakesPart(*this, i) || !SigT[i]) continue;
        if (running && !AcquireChannel(*this, i, receive)) {
            // A missing recorded frame ends the cycle quietly; a lost instrument says so.
            if (!UseDemo) InstrumentLost();
            Active = true;
            return;
        }
        LayoutChannel(*this, i);
        if (running) {
            ProcessChannel(*this, i);
            MarkRewritten(*this, i);
        }
        // The readouts of the "Инфо" tab.
        if (i == SelKan) MarkerReadout(i);
        ChannelReadouts(i, texts.stat, texts.sig);
    }
    MathReset = false;

    btScaleXMouseDown(nullptr, Qt::MiddleButton);
    tbTrigChange(tbTrig);
    WriteMeasurements(*this);
    texts.link += Timings(*this, Sender, running, t0, receive);
    ShowReadouts(*this, texts);
    Rescale = false;
    Active = true;
    tmRun->SetEnabled(true);
}
