// The trigger level, its line over the plot, the centring button and the source switch.
// The level is shown and drawn only; the instrument is not told of it.
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QSlider>

#include "app/MainWindow.h"
#include "platform/ComboBox.h"
#include "platform/Line.h"
#include "platform/SatInt.h"

namespace {

// The level's position on the track bar's scale, moved with the channel's zero line:
// ten units of the level per unit of the reference bar.
int32_t TriggerPosition(const TfrmOsc& f)
{
    const QSlider* ref = f.tbRef[f.SelKan];
    return Trunc32(f.tbTrig->value() + (ref->value() - ref->maximum() / 2.0) * 10);
}

double TriggerVolts(const TfrmOsc& f)
{
    if (f.SelKan < 0) return 0;
    const double middle = f.tbTrig->maximum() / 2.0;
    return (middle - f.tbTrig->value()) * 4 * f.ScaleV[f.SelKan] / middle;
}

void PlaceLine(TfrmOsc& f)
{
    if (f.SelKan < 0) {
        f.LineTrigA->SetStrokeRow(0);
        return;
    }
    const TSignal* sig = f.SigT[f.SelKan];
    if (!sig) return;
    const int64_t row = int64_t{TriggerPosition(f)} * PlotHeight(*sig) / f.tbTrig->maximum();
    f.LineTrigA->SetStrokeRow(static_cast<int>(row));
    if (f.LineTrigA->isHidden()) f.LineTrigA->show();
}

} // namespace

void TfrmOsc::tbTrigChange(QObject* /*Sender*/)
{
    if (cb_Spec->currentIndex() != 0) {
        if (!LineTrigA->isHidden()) LineTrigA->hide();
        return;
    }
    lbTrig->setText(FormatWithPrefix(TriggerVolts(*this), 6, true) + QStringLiteral("В"));
    PlaceLine(*this);
}

void TfrmOsc::btTrigClick()
{
    tbTrig->setValue(tbTrig->maximum() / 2);
    tbTrig->setFocus();
}

void TfrmOsc::swTrigChange()
{
    if (swTrig->isChecked())
        Drv.SendText(QStringLiteral("TRIG:A:SOURCE EXT"));
    else
        Drv.SendText(QStringLiteral("TRIG:A:SOURCE CH") + cbKan->Selected());
}
