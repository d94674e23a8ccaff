// The vertical scales: the input range of a time trace and the span of a spectrum,
// the automatic range switch and the independent-scales switch.
#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QSlider>

#include "app/MainWindow.h"
#include "controls/Enabling.h"
#include "controls/Ladders.h"
#include "controls/Reapply.h"
#include "platform/ComboBox.h"
#include "platform/Formats.h"
#include "platform/GlowEffect.h"
#include "platform/StepButton.h"

namespace {

// Both limits are allowed values; a span is refused only beyond them.
constexpr float kSpanMin = 60;
constexpr float kSpanMax = 150;
constexpr float kSpanStep = 10;


// Eight divisions of scaleV over the record's plot height.
void SetTimeScale(TSignal* sig, double scaleV)
{
    // With scaleV 0.5 and a plot height of 400, 8 * 0.5 / 400 gives 0.01 per row. A channel
    // without a record is passed over.
    if (sig) sig->ScaleY = static_cast<float>(8 * scaleV / PlotHeight(*sig));
}

void SetSpectrumScale(TSignal* sig, float range)
{
    // The range already covers the whole plot height, so no factor of eight here: 100 over 400
    // rows gives 0.25 per row.
    if (sig) sig->ScaleY = range / static_cast<float>(PlotHeight(*sig));
}

// With a common scale a change applies to every enabled channel while the cycle runs.
bool SharesScale(const TfrmOsc& f) { return f.Running() && !f.cbAuScale->isChecked(); }

template <typename Apply>
void ForOtherEnabledChannels(TfrmOsc& f, Apply apply)
{
    // The selected channel is left out because the callers have set it already and copy from it.
    for (int j = 0; j < kMaxKan; ++j)
        if (j != f.SelKan && f.KanOn[j]) apply(j);
}

// The channel's input range (four divisions of its scale) reaches the instrument, as the
// timebase does: over an open link or socket while the acquisition runs.
void SendInputRange(TfrmOsc& f, int j)
{
    if (f.Drv.HasLink() && f.Running())
        f.Drv.SendCmd(QStringLiteral(":CHAN%1:RANG").arg(j + 1), QString(), 4 * f.ScaleV[j]);
}

void ShowInputRange(TfrmOsc& f)
{
    const int k = f.SelKan;
    f.edYU->setText(FormatWithPrefix(4 * f.ScaleV[k], 6, true) + QStringLiteral("В"));
    f.DynY[k] = f.edYU->text();
    SetTimeScale(f.SigT[k], f.ScaleV[k]);
    SendInputRange(f, k);
    if (SharesScale(f))
        ForOtherEnabledChannels(f, [&](int j) {
            f.ScaleV[j] = f.ScaleV[k];
            f.DynY[j] = f.DynY[k];
            SetTimeScale(f.SigT[j], f.ScaleV[j]);
            SendInputRange(f, j);
        });
    f.LastScaleT = f.edYU->text();
    if (f.cb_Spec->currentIndex() == 0) f.edY->setText(f.edYU->text());
}

// Needs a selected channel with its new RangeF stored; the other enabled channels take the same
// span only under SharesScale.
void ShowSpectrumSpan(TfrmOsc& f)
{
    const int k = f.SelKan;
    f.edY->setText(FormatWithPrefix(f.RangeF[k], 6, true) + QStringLiteral("дБм"));
    SetSpectrumScale(f.SigF[k], f.RangeF[k]);
    f.DynF[k] = f.edY->text();
    if (SharesScale(f))
        ForOtherEnabledChannels(f, [&](int j) {
            f.RangeF[j] = f.RangeF[k];
            f.DynF[j] = f.DynF[k];
            SetSpectrumScale(f.SigF[j], f.RangeF[j]);
        });
    f.LastScaleF = f.edY->text();
}

void ShowOwnScaleCaptions(TfrmOsc& f)
{
    // Channels count from 0 in the arrays and from 1 on the screen.
    const QString n = QString::number(f.SelKan + 1);
    f.gbY->setTitle(QStringLiteral("[") + n + QStringLiteral("]:Шкала-Y"));
    f.pcTrig->setTitle(QStringLiteral("[") + n + QStringLiteral("]:Триггер-А"));
    f.edScale->setText(QStringLiteral("Шкала канала [") + n + QStringLiteral("] "));
    f.edScale->show();
}

// A common scale: the selected channel's reference bar places every zero line.
void ShowCommonScale(TfrmOsc& f)
{
    const int value = f.tbRef[f.SelKan]->value();
    for (int j = 0; j < kMaxKan; ++j)
        if (j != f.SelKan) f.tbRef[j]->setValue(value);
    f.gbY->setTitle(QStringLiteral("Шкала-Y"));
    f.pcTrig->setTitle(QStringLiteral("Триггер-А"));
    f.edScale->hide();
    // The independent-scales switch is off by now, so SharesScale holds while the cycle runs and
    // this call spreads the selected channel's scale to the other enabled ones.
    ReapplyVerticalScale(f);
}

} // namespace

// Goes through the click handler of whichever range button is in use. The range handler must get
// btYU as its sender, since a null sender would leave ScaleV unstored.
void ReapplyVerticalScale(TfrmOsc& f)
{
    if (!f.btY->isHidden())
        f.btYMouseDown(nullptr, Qt::MiddleButton);
    else
        f.btYUMouseDown(f.btYU, Qt::MiddleButton);
}

void TfrmOsc::btYUMouseDown(QObject* Sender, Qt::MouseButton Button)
{
    if (SelKan < 0) return;
    MathReset = true;
    const auto stepped =
        StepOnLadder(RangeStep, RangeVolts(edYU->text()), kRangeMin, kRangeMax, Button);
    geYU->SetEnabled(!stepped);
    // No further rung in that direction: the glow is on, and the scale and the run stay untouched.
    // Returning before PauseRun means there is nothing to resume.
    if (!stepped) return;
    PauseRun(*this);
    // Without a sender the automatic ranging has stored the channel's scale already.
    if (Sender) ScaleV[SelKan] = *stepped / 4;
    ShowInputRange(*this);
    // The trigger level in volts is computed from ScaleV, so its text must follow the new scale.
    tbTrigChange(nullptr);
    ResumeRun(*this);
}

void TfrmOsc::btYMouseDown(QObject* /*Sender*/, Qt::MouseButton Button)
{
    if (SelKan < 0) return;
    MathReset = true;
    float& range = RangeF[SelKan];
    // The step starts from the span shown in the field, not from the stored one.
    range = static_cast<float>(TextToFloat(SplitNumberUnit(edY->text()).Number, 0));
    PauseRun(*this);
    geY->SetEnabled(false);
    const float add = kSpanStep * static_cast<float>(StepDirection(Button));
    range += add;
    // At 150 a step of +10 gives 160, which is refused: the glow comes on, the subtraction
    // restores 150, and the paused run is resumed before leaving.
    if (range > kSpanMax || range < kSpanMin) {
        geY->SetEnabled(true);
        range -= add;
        ResumeRun(*this);
        return;
    }
    ShowSpectrumSpan(*this);
    tbTrigChange(nullptr);
    ResumeRun(*this);
}

// The range button is locked while the automatic range is on. Switching it off sends the shown
// range through the manual handler, which stores it as the channel's scale.
void TfrmOsc::cbARUSwitch()
{
    btYU->setEnabled(!cbARU->isChecked());
    if (!cbARU->isChecked()) btYUMouseDown(btYU, Qt::MiddleButton);
}

void TfrmOsc::cbAuScaleChange()
{
    // Both branches use SelKan as a channel index, so -1 must not get past here.
    if (SelKan < 0) return;
    if (cbAuScale->isChecked())
        ShowOwnScaleCaptions(*this);
    else
        ShowCommonScale(*this);
}
