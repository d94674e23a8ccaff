// The enabling routines: which controls the user may operate in each state.
#include "controls/Enabling.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <initializer_list>

#include "app/MainWindow.h"
#include "platform/ComboBox.h"
#include "platform/GlowEffect.h"
#include "platform/RadioGroup.h"
#include "platform/StepButton.h"
#include "platform/Timer.h"

namespace {

// Sets the enabled state of groups of controls and reads some of those states back as flags.
// AllEnabledClick first applies one value in bulk, then disables what the current settings rule
// out, so that order matters. TEnabledFlags captures the controls' own flags and can put them
// back. StopEnabledClick switches the flag of StopEnabled, from which Running tells whether the
// window is idle.
void SetEnabled(std::initializer_list<QWidget*> widgets, bool enable)
{
    for (QWidget* w : widgets) w->setEnabled(enable);
}

// The last listed channel cannot be switched off.
void LockLastChannel(TfrmOsc& f)
{
    if (f.cbKan->count() != 1) return;
    const int n = f.cbKan->itemText(0).toInt();
    if (n >= 1 && n <= kMaxKan) f.swKan[n - 1]->setEnabled(false);
}

} // namespace

// Qt sets this attribute on an explicit disable, not when only a parent is disabled, while
// isEnabled would mix the two.
bool OwnEnabled(const QWidget* widget) { return !widget->testAttribute(Qt::WA_ForceDisabled); }

void PauseRun(TfrmOsc& form)
{
    if (!form.SaveBusy && !form.LoadBusy) form.tmRun->SetEnabled(false);
}

void ResumeRun(TfrmOsc& form)
{
    if (!form.SaveBusy && !form.LoadBusy) form.tmRun->SetEnabled(true);
}

// The flag is inverted: StopEnabled is enabled while idle.
bool TfrmOsc::Running() const { return !OwnEnabled(StopEnabled); }

void TfrmOsc::AllEnabledClick(bool enable)
{
    SetEnabled({swACH, tbRef1, tbRef2, tbRef3, tbRef4, swKan1, swKan2}, enable);
    if (nKan >= 4)
        SetEnabled({swKan3, swKan4}, enable);
    else
        SetEnabled({swKan3, swKan4, cbACH3, cbACH4}, false);
    // Has to follow the bulk enabling, which would otherwise unlock the switch again.
    LockLastChannel(*this);

    SetEnabled({cbKan, cb_Spec, cbMath, cbAuScale, cbARU, btY, btYU}, enable);
    if (cbARU->isChecked()) btYU->setEnabled(false);

    SetEnabled({btScaleX, pcTrig}, enable);
    if (cb_Spec->currentIndex() != 0) pcTrig->setEnabled(false);

    SetEnabled({cbBand, btTime, cbCont, rgIface, edUSB, edGPIB, edIPadr, cbDemo, btSaveSig, btOpenSig},
               enable);
}

// Own flags are recorded because isEnabled would be false under a disabled group, and Restore
// would then disable the control itself for good.
TEnabledFlags::TEnabledFlags(const TfrmOsc& f)
{
    std::vector<QWidget*> controls = {f.swACH,  f.cbKan, f.cb_Spec, f.cbMath,  f.cbAuScale, f.cbARU,
                                      f.btY,    f.btYU,  f.btScaleX, f.pcTrig, f.cbBand,    f.btTime,
                                      f.cbCont, f.rgIface, f.edUSB, f.edGPIB,  f.edIPadr,   f.btSaveSig,
                                      f.btOpenSig};
    for (size_t i = 0; i < size_t(kMaxKan); ++i) controls.insert(controls.end(), {f.tbRef[i], f.swKan[i], f.cbACH[i]});
    for (QWidget* w : controls) flags_.emplace_back(w, OwnEnabled(w));
}

void TEnabledFlags::Restore() const
{
    for (const auto& [w, on] : flags_) w->setEnabled(on);
}

void TfrmOsc::StopEnabledClick(bool idle)
{
    btConn_EffectStart->SetEnabled(!idle);
    btConn_EffectStop->SetEnabled(idle);
    SetEnabled({StopEnabled, rgIface, edUSB, edGPIB, edIPadr, cbDemo, btSaveSig, btOpenSig}, idle);
}
