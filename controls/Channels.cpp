// The channel switches, the channel selector and the reference-level bars.
#include <QCheckBox>
#include <QFrame>
#include <QLineEdit>
#include <QSlider>
#include <QThread>

#include "app/MainWindow.h"
#include "platform/ComboBox.h"
#include "platform/StepButton.h"

namespace {

// The channel (1..4) of a switch: its place among swKan, else the last character of its
// name ("swKan" + n); 0 when the sender is no channel switch.
int ChannelOf(const TfrmOsc& f, const QObject* sender)
{
    for (int k = 0; k < kMaxKan; ++k)
        if (sender == f.swKan[k]) return k + 1;
    if (!sender) return 0;
    const QString name = sender->objectName();
    const int n = name.isEmpty() ? 0 : name.right(1).toInt();
    return n >= 1 && n <= kMaxKan ? n : 0;
}

int EntryOf(const TfrmOsc& f, int n) { return f.cbKan->findText(QString::number(n)); }

// Lists channel n in ascending order and selects it.
void ListChannel(TfrmOsc& f, int n)
{
    TComboBox& kan = *f.cbKan;
    // A switch handled again while already listed keeps its one entry.
    if (const int at = EntryOf(f, n); at >= 0) {
        kan.SetItemIndex(at);
        return;
    }
    for (int pos = 0; pos < kan.count(); ++pos) {
        if (kan.itemText(pos).toInt() <= n) continue;
        kan.insertItem(pos, QString::number(n));
        kan.SetItemIndex(-1);
        kan.repaint();
        kan.SetItemIndex(pos);
        return;
    }
    kan.addItem(QString::number(n));
    kan.SetItemIndex(kan.count() - 1);
}

void UnlistChannel(TfrmOsc& f, int n)
{
    if (const int at = EntryOf(f, n); at >= 0) f.cbKan->removeItem(at);
    if (n == f.SelKan + 1)
        f.cbKan->SetItemIndex(0);
    else
        f.cbKan->SetItemIndex(EntryOf(f, f.SelKan + 1));
}

// The last listed channel cannot be switched off.
void LockLastSwitch(TfrmOsc& f)
{
    const bool last = f.cbKan->count() == 1;
    for (int pos = 0; pos < f.cbKan->count(); ++pos) {
        const int n = f.cbKan->itemText(pos).toInt();
        if (n >= 1 && n <= kMaxKan) f.swKan[n - 1]->setEnabled(!last);
    }
}

bool SpectrumShown(const TfrmOsc& f) { return f.cb_Spec->currentIndex() != 0; }

QString& ScaleTextOf(TfrmOsc& f, int k) { return SpectrumShown(f) ? f.DynF[k] : f.DynY[k]; }

QLineEdit* ScaleField(TfrmOsc& f) { return SpectrumShown(f) ? f.edY : f.edYU; }

void RestartSpectrumAcquisition(TfrmOsc& f)
{
    if (!SpectrumShown(f)) return;
    if (f.cbCont->isChecked()) {
        f.Drv.SendText(QStringLiteral(":STOP"));
        QThread::msleep(10);
        f.Drv.SendText(QStringLiteral(":RUN"));
    } else {
        f.Drv.SendText(QStringLiteral(":SING;*OPC?"));
    }
}

bool AnyChannelOn(const TfrmOsc& f)
{
    for (int i = 0; i < f.nKan; ++i)
        if (f.KanOn[i]) return true;
    return false;
}

} // namespace

void TfrmOsc::swKan1Switch(QObject* Sender)
{
    const int n = ChannelOf(*this, Sender);
    if (n == 0) return;
    const bool on = swKan[n - 1]->isChecked();
    // The flag changes before the selector moves: the selection that follows re-applies
    // the timebase and reloads the selected channel, which must see it on (or off).
    KanOn[n - 1] = on ? 1 : 0;
    if (on)
        ListChannel(*this, n);
    else
        UnlistChannel(*this, n);
    rtKan[n - 1]->setVisible(on);
    LockLastSwitch(*this);
    for (int k = 0; k < kMaxKan; ++k) tbRef[k]->setEnabled(!rtKan[k]->isHidden());
}

void TfrmOsc::cbKanChange()
{
    if (cbKan->ItemIndex() < 0) return;
    if (!AnyChannelOn(*this)) {
        cbKan->SetItemIndex(-1);
        return;
    }
    const int selected = cbKan->Selected().toInt() - 1;
    if (selected < 0 || selected >= kMaxKan) return;
    if (Running() && SelKan >= 0) ScaleTextOf(*this, SelKan) = ScaleField(*this)->text();
    SelKan = selected;
    // The incoming text is settled before the reference bars re-apply the scale: that
    // re-apply stores the field's text as the channel's own, which would otherwise
    // overwrite the channel's text with the outgoing one.
    if (!Running() || cbAuScale->isChecked())
        ScaleField(*this)->setText(ScaleTextOf(*this, SelKan));
    else
        ScaleTextOf(*this, SelKan) = ScaleField(*this)->text();
    tbRef1Change();
    Drv.SendCmd(QString(":CHAN%1:STATE ON").arg(SelKan + 1), QString(), std::nullopt);
    RestartSpectrumAcquisition(*this);
    btTimeMouseDown(btTime, Qt::MiddleButton);
}

void TfrmOsc::tbRef1Change() { cbAuScaleChange(); }
