// The start button: initialise the instrument when the connection settings changed,
// then start or stop the acquisition.
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "app/MainWindow.h"
#include "platform/Clock.h"
#include "platform/ComboBox.h"
#include "platform/Cp1251.h"
#include "platform/Dialogs.h"
#include "platform/GlowEffect.h"
#include "platform/RadioGroup.h"
#include "platform/StepButton.h"
#include "platform/Timer.h"

namespace {

const QString kStop = QStringLiteral("Стоп");
const QString kStart = QStringLiteral("Старт");

bool SettingsChanged(const TfrmOsc& f)
{
    return f.edIPadr->text() != f.LastIPText || f.rgIface->ItemIndex() != f.LastIface
           || f.windowTitle() != f.LastCaption || f.cbDemo->isChecked() != f.LastDemo;
}

void SetGreenGlow(TfrmOsc& f, bool on)
{
    f.btConn_EffectStart->SetEnabled(on);
    f.btConn_EffectStop->SetEnabled(!on);
}

void ReportNotFound(TfrmOsc& f)
{
    f.setWindowTitle(QStringLiteral("ОСЦИЛЛОГРАФ не найден!"));
    // ErrText is borrowed from the driver and may be null; it is converted into a string of its
    // own here, and a null or empty message gives way to the general one.
    const QString text = f.Drv.ErrText ? cp1251::ToUnicode(QByteArray(f.Drv.ErrText)) : QString();
    dialogs::ShowError(text.isEmpty() ? QStringLiteral("Устройство не найдено") : text);
    f.AllEnabledClick(false);
    f.StopEnabledClick(true);
    f.btConn->setEnabled(true);
    SetGreenGlow(f, true);
}

// True when the instrument answered; remembers the settings that reached it.
bool Initialise(TfrmOsc& f)
{
    f.FirstInit = true;
    f.UseDemo = f.cbDemo->isChecked();
    // The demo hears no commands: a link left from a real instrument goes.
    if (f.UseDemo) f.Drv.ReleaseLink();
    const int result = f.UseDemo ? f.DemoInit(f.ResourceString()) : f.InstrumentStart(f.ResourceString());
    if (result < 0) {
        ReportNotFound(f);
        return false;
    }
    f.setWindowTitle(QStringLiteral("ОСЦИЛЛОГРАФ ") + f.Drv.IdText);
    f.LastIPText = f.edIPadr->text();
    f.LastIface = f.rgIface->ItemIndex();
    f.LastCaption = f.windowTitle();
    f.LastDemo = f.UseDemo;
    return true;
}

void StopAcquisition(TfrmOsc& f)
{
    f.AllEnabledClick(false);
    f.StopEnabledClick(true);
    SetGreenGlow(f, true);
    f.btConn->setText(kStart);
    f.btRun->setEnabled(false);
    f.Active = false;
    f.tmRun->SetEnabled(false);
    // These two follow the group calls, so their enabled state is final whatever
    // AllEnabledClick(false) did.
    f.cbKan->setEnabled(true);
    f.btScaleX->setEnabled(true);
}

void StartAcquisition(TfrmOsc& f)
{
    f.AllEnabledClick(true);
    f.StopEnabledClick(false);
    SetGreenGlow(f, false);
    f.btConn->setText(kStop);
    f.Rescale = true;
    f.Active = true;
    f.LastCycleMs = ElapsedMs();  // the first pass's cycle time counts from here
    f.btRun->setEnabled(true);
    f.tmRun->SetEnabled(true);
}

} // namespace

QString TfrmOsc::ResourceString() const
{
    switch (rgIface->ItemIndex()) {
    case 0: return "TCPIP::" + edIPadr->text() + "::INSTR";
    case 2: return "GPIB0::" + edGPIB->text() + "::INSTR";
    // Every index but 0 and 2 ends here, so the USB form is also the fallback.
    default: return "USB0::" + edUSB->text() + "::INSTR";
    }
}

void TfrmOsc::btConnClick(QObject*)
{
    if (SettingsChanged(*this)) Connected = false;
    Active = false;
    btRun->setEnabled(false);
    // A failed initialisation leaves Connected false, so the next press tries again; otherwise the
    // button's own text is the record of whether to stop or start.
    if (!Connected && !Initialise(*this)) return;
    Connected = true;
    if (btConn->text() == kStop)
        StopAcquisition(*this);
    else
        StartAcquisition(*this);
}

// The instrument stopped answering mid-run: the acquisition stops with the last frames on
// screen, the caption gives the reason, and the next Старт connects afresh.
void TfrmOsc::InstrumentLost()
{
    QString why = Drv.ErrText ? cp1251::ToUnicode(QByteArray(Drv.ErrText)) : QString();
    if (why.isEmpty()) why = QStringLiteral("Нет связи с устройством");
    Drv.ReleaseLink();
    Drv.KeepErrText(cp1251::FromUnicode(why));
    Drv.Status = kDrvReadFailed;
    Connected = false;
    setWindowTitle(QStringLiteral("ОСЦИЛЛОГРАФ не найден! ") + why.section('\n', 0, 0));
    if (btConn->text() == kStop) StopAcquisition(*this);
}

int TfrmOsc::FileInit(const QString& fileName)
{
    // The file takes the instrument's place: its link goes (the load request may already
    // have released it).
    Drv.ReleaseLink();
    Drv.Status = 1;
    setWindowTitle(QStringLiteral("ФАЙЛ: ") + fileName);
    LbVizir->hide();  // it read what the file replaces
    AllEnabledClick(false);
    cbAuScale->setEnabled(false);
    btScaleX->setEnabled(true);
    StopEnabled->setEnabled(true);
    return 1;
}
