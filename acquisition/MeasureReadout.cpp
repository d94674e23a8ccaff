#include "acquisition/MeasureReadout.h"

#include <QLabel>
#include <QTabWidget>

#include "acquisition/StatsPanel.h"
#include "app/MainWindow.h"
#include "dsp/Measurements.h"
#include "platform/ReadoutLabel.h"
#include "wavelib/Engine.h"

void WriteMeasurements(TfrmOsc& f)
{
    if (!f.WaveData) return;
    // The statistics follow every running pass; nobody reads the panel on a tab behind
    // others, and showing the tab writes it.
    const bool shown = f.pcMain->currentWidget() == f.tsDebug;
    if (shown || f.Running()) {
        QString text = QStringLiteral("ИЗМЕРЕНИЯ:\n");
        if (f.SpecMode == 0) {
            text += MeasurementLegend() + "\n";
            for (int i = 0; i < f.nKan; ++i) {
                const TSignal* sig = f.SigT[i];
                if (!f.KanOn[i] || !sig) continue;
                const TMeasurements& m = f.WaveData->MeasureVisible(sig);
                FollowStatistics(f, i, m);
                if (shown) text += MeasurementLine(i, m) + "\n";
            }
        }
        if (shown) ShowReadout(f.LbMeas, text);
    }
    WriteStatistics(f);
}
