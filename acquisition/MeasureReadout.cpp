#include "acquisition/MeasureReadout.h"

#include <QLabel>

#include "acquisition/StatsPanel.h"
#include "app/MainWindow.h"
#include "dsp/Measurements.h"
#include "wavelib/Engine.h"

void WriteMeasurements(TfrmOsc& f)
{
    QString text = QStringLiteral("ИЗМЕРЕНИЯ:\n");
    if (f.SpecMode == 0) {
        text += MeasurementLegend() + "\n";
        for (int i = 0; i < f.nKan; ++i) {
            const TSignal* sig = f.SigT[i];
            if (!f.KanOn[i] || !sig) continue;
            const TMeasurements m = Measure(VisibleSamples(*sig), sig->SampleRate);
            FollowStatistics(f, i, m);
            text += MeasurementLine(i, m) + "\n";
        }
    }
    f.LbMeas->setText(text);
    WriteStatistics(f);
}
