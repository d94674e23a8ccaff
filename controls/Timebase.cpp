// The timebase step button, the horizontal zoom, the scroll bar and the plot refresh.
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>

#include "app/ProgramDir.h"
#include "app/MainWindow.h"
#include "controls/Enabling.h"
#include "controls/Ladders.h"
#include "controls/Reapply.h"
#include "platform/ComboBox.h"
#include "platform/GlowEffect.h"
#include "platform/StepButton.h"
#include "platform/Timer.h"

namespace {

QString TimeText(double seconds) { return FormatWithPrefix(seconds, 3, true) + QStringLiteral("с"); }

bool TimeMode(const TfrmOsc& f) { return f.cb_Spec->currentIndex() == 0; }

// Commands reach the instrument only over an open link or socket while the acquisition runs.
bool Talking(const TfrmOsc& f) { return f.Drv.HasLink() && f.Running(); }

void SendTimebase(TfrmOsc& f, double T)
{
    if (Talking(f)) f.Drv.SendCmd(QStringLiteral(":TIM:RANG"), QString(), T);
}

// The instrument's own reading of the timebase it was sent, else T itself.
double ReadTimebase(TfrmOsc& f, double T)
{
    if (Talking(f)) f.Drv.QueryNumber(QStringLiteral(":TIM:RANG?"), &T);
    return T;
}

void SetRunPace(TfrmOsc& f, double T)
{
    PauseRun(f);
    f.tmRun->SetInterval(RunTimerInterval(T, f.cbCont->isChecked()));
}

// Not while a set is being loaded: the channels then hold the file's records, which
// the instrument's frame would resize and replace.
void ReloadDemoChannel(TfrmOsc& f)
{
    if (f.LoadBusy) return;
    const int channel = f.cbKan->Selected().toInt() - 1;
    if (channel < 0 || channel >= f.nKan) return;
    if (f.UseDemo)
        f.DemoLoadFirst(channel, f.edTime->text(), f.edYU->text(), DataDir);
    else
        f.InstrumentLoadFirst(channel);
}

// The other enabled channels drawn into the selected channel's frame.
void OverlayOtherChannels(TfrmOsc& f)
{
    if (f.SpecMode == 1) return;
    for (int i = 0; i < kMaxKan; ++i) {
        TSignal* sig = (*f.CurList)[i];
        if (i == f.SelKan || !f.KanOn[i] || !sig || sig == f.CurSig) continue;
        if (f.cbAuScale->isChecked())
            f.WaveData->DrawOverY(sig, f.CurSig);
        else
            f.WaveData->DrawOver(sig, f.CurSig);
    }
}

// What follows every horizontal operation: scale, other traces, ruler, the main trace.
void RefreshPlot(TfrmOsc& f)
{
    if (!f.CurSig || !f.CurList) return;
    TWaveData& engine = *f.WaveData;
    engine.VertScaleW(f.CurSig);
    OverlayOtherChannels(f);
    engine.DrawRuler(f.CurSig, f.CurSig->Rect.Bottom, engine.RulerColor, f.CurSig->Rect.Bottom);
    engine.DrawLine(f.CurSig);
    engine.DrawScaleUnit(f.CurSig);
    f.ShowCursors();
}

// The span between the plot's edge columns, as the marker readout shows it.
double VisibleSpan(TfrmOsc& f, bool spectrum)
{
    TSignal* s = f.CurSig;
    const double right = ReadoutX(f.WaveData->VizirText(s, s->Rect.Right, 0), spectrum);
    const double left = ReadoutX(f.WaveData->VizirText(s, s->Rect.Left, 0), spectrum);
    return right - left;
}

QString Prefixed(double x) { return FormatWithPrefix(x, 3, true); }

void WriteScaleFields(TfrmOsc& f)
{
    const TSignal* s = f.CurSig;
    if (TimeMode(f)) {
        // In double: a float32 quotient reads 1 / 1e6 as "1000 нс".
        const double rate = s->SampleRate;
        f.edScaleX->setText(Prefixed(s->Count / rate) + QStringLiteral("с"));
        f.edSX->setText(Prefixed(1 / rate) + QStringLiteral("с"));
        // Deliberately the Latin letter c, not the Cyrillic one of the other two fields.
        f.edSS->setText(Prefixed(VisibleSpan(f, false)) + QStringLiteral("c"));
    } else {
        f.edSS->setText(Prefixed(VisibleSpan(f, true)) + QStringLiteral("Гц"));
        f.edScaleX->setText(Prefixed(s->Count * static_cast<double>(s->XStep)) +
                            QStringLiteral("Гц"));
        f.edSX->setText(Prefixed(static_cast<double>(s->XStep)) + QStringLiteral("Гц"));
    }
}

int ZoomMode(Qt::MouseButton button)
{
    if (button == Qt::LeftButton) return 1;
    if (button == Qt::RightButton) return 0;
    return 2;
}

} // namespace

void TfrmOsc::btTimeMouseDown(QObject* /*Sender*/, Qt::MouseButton Button)
{
    if (SelKan < 0) return;
    MathReset = true;
    const auto stepped =
        StepOnLadder(TimebaseStep, SweepSeconds(edTime->text()), kTimeMin, kTimeMax, Button);
    geTime->SetEnabled(!stepped);
    if (!stepped) return;
    PauseRun(*this);
    double T = *stepped;
    SendTimebase(*this, T);
    Rescale = true;
    T = ReadTimebase(*this, T);
    const QString parameters = QStringLiteral("Time=") + TimeText(T) + QStringLiteral("\n");
    T = ClampInto(T, kTimeMin, kTimeMax);
    edTime->setText(TimeText(T));
    SetRunPace(*this, T);
    ReloadDemoChannel(*this);
    ReapplyVerticalScale(*this);
    LbSpec->setText(TimeMode(*this) ? QStringLiteral("ПАРАМЕТРЫ:\n") + parameters
                                    : QStringLiteral("ПАРАМЕТРЫ FFT:\n"));
    ResumeRun(*this);
}

void TfrmOsc::btScaleXMouseDown(QObject* Sender, Qt::MouseButton Button)
{
    if (!WaveData) return;
    if (SelKan >= 0 && CurList) CurSig = (*CurList)[SelKan];
    // A zoom the user asked for is a step of the zoom history; a refresh is none.
    const TPlotView before = TPlotView::Of(CurSig);
    {
        // One scene for the whole plot: the painter opens once and the image is
        // shown once. The refresh draws the main trace last, over everything.
        TScene scene(*WaveData);
        WaveData->onScaleX(CurSig, ZoomMode(Button), SB, !CurList);
        RefreshPlot(*this);
    }
    if (Sender && Button != Qt::MiddleButton) ZoomSteps.Record(before, TPlotView::Of(CurSig));
    if (!CurSig || !(Sender || Rescale || MouseZoomed)) return;
    MouseZoomed = false;
    WriteScaleFields(*this);
}

void TfrmOsc::SBChange()
{
    if (!CurSig || !WaveData) return;
    const TPlotView before = TPlotView::Of(CurSig);
    WaveData->onScroll(CurSig, SB);
    RefreshPlot(*this);
    // A thumb dragged along is one step, however many moves it makes.
    ZoomSteps.Record(before, TPlotView::Of(CurSig), SB->isSliderDown());
}
