// The demo instrument in the window: its start-up and the frames the cycle plays back.
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

#include "app/MainWindow.h"
#include "controls/Enabling.h"
#include "platform/ComboBox.h"
#include "platform/StepButton.h"

namespace {

// The selector's text minus 1 gives -1 while it is empty; only the instrument's own
// channels have a frame buffer.
bool IsDemoChannel(const TfrmOsc& f, int i)
{
    return i >= 0 && i < static_cast<int>(f.DemoBuf.size());
}

// 1 when read, -1 (channel off) when the frame is missing, leads out of its folder or
// cannot be read; the cycle then stops instead of running on a broken record.
int ReadFrame(TfrmOsc& f, int i, const QString& path)
{
    if (!path.isEmpty() && f.DemoCache.Read(path, f.DemoBuf[i])) return 1;
    f.KanOn[i] = 0;
    return -1;
}

void LockMissingChannels(TfrmOsc& f)
{
    for (int i = f.nKan; i < kMaxKan; ++i) {
        f.swKan[i]->setEnabled(false);
        f.cbACH[i]->setEnabled(false);
        f.KanOn[i] = 0;
    }
}

// Re-runs the switch handler of every channel that is on, so that the selector is
// filled again.
void RestoreChannels(TfrmOsc& f)
{
    for (int i = 0; i < f.nKan; ++i) {
        if (f.swKan[i]->isChecked())
            f.swKan1Switch(f.swKan[i]);
        else
            f.swKan[i]->setChecked(f.KanOn[i] != 0);
    }
}

// Asked once every switch is handled: handling one reloads the selected channel's first
// frame, and a missing frame switches that channel off again.
bool AnyChannelOn(const TfrmOsc& f)
{
    for (int i = 0; i < f.nKan; ++i)
        if (f.KanOn[i]) return true;
    return false;
}

// Channel switches act in time mode; the spectrum selector returns to its index after.
void SwitchOnFirstChannel(TfrmOsc& f, bool noneOn)
{
    const int shownMode = f.cb_Spec->ItemIndex();
    f.cb_Spec->SetItemIndex(0);
    f.SpecMode = f.cb_Spec->ItemIndex();
    if (noneOn) {
        f.edYU->setText(f.DynY[0]);
        f.swKan1->setChecked(true);
    }
    f.cb_Spec->SetItemIndex(shownMode);
    f.SpecMode = f.cb_Spec->ItemIndex();
    f.FirstInit = false;
}

} // namespace

int TfrmOsc::DemoInit(const QString&)
{
    Drv.Status = -1;
    Drv.ErrText = nullptr;
    Drv.IdText = QString::fromUtf8(kDemoIdText);
    Drv.Status = 1;
    ReadyChannels();
    return 1;
}

void TfrmOsc::ReadyChannels()
{
    if (nKan < 4) LockMissingChannels(*this);
    if (OwnEnabled(StopEnabled)) StopEnabledClick(false);
    cbKan->clear();
    RestoreChannels(*this);
    const bool any = AnyChannelOn(*this);
    if (!any || FirstInit) SwitchOnFirstChannel(*this, !any);
    btTimeMouseDown(btTime, Qt::MiddleButton);
}

int TfrmOsc::DemoLoadFrame(int frame, int i, const QString& sweep, const QString& range,
                           const QString& folder)
{
    if (!IsDemoChannel(*this, i)) return 0;
    const QString path = DemoPaths.Path(folder, sweep, range, i, frame);
    if (KanOn[i] == 0) return 0;
    return ReadFrame(*this, i, path);
}

int TfrmOsc::DemoLoadFirst(int i, const QString& sweep, const QString& range,
                           const QString& folder)
{
    if (!IsDemoChannel(*this, i)) return 0;
    const QString path = DemoFramePath(folder, sweep, range, i, 0);
    InitSig(i, KanOn[i]);
    if (KanOn[i] == 0) return 0;
    if (ReadFrame(*this, i, path) < 0) return -1;
    nPoints = DemoBuf[i]->Count;
    Fs = DemoBuf[i]->Rate;
    btRunClick(nullptr);
    return 1;
}
