#include "acquisition/MeasureReadout.h"

#include <QLabel>

#include "app/MainWindow.h"
#include "dsp/Measurements.h"
#include "wavelib/Engine.h"

namespace {

// What the columns of a channel's line are: frequency, period, peak-to-peak, RMS, rise time.
const QString kLegend = QStringLiteral("F  T  Uпп  Uскз  tнар\n");

QString Value(const std::optional<double>& x, const QString& unit)
{
    if (!x) return QStringLiteral("—");
    return FormatWithPrefix(*x, 3, true) + unit;
}

} // namespace

QString MeasurementLine(int channel, const TMeasurements& m)
{
    const QString gap = QStringLiteral("  ");
    return QStringLiteral("[%1] ").arg(channel + 1) + Value(m.Frequency, QStringLiteral("Гц")) + gap
           + Value(m.Period, QStringLiteral("с")) + gap + Value(m.PeakToPeak, QStringLiteral("В"))
           + gap + Value(m.Rms, QStringLiteral("В")) + gap + Value(m.RiseTime, QStringLiteral("с"));
}

void WriteMeasurements(TfrmOsc& f)
{
    QString text = QStringLiteral("ИЗМЕРЕНИЯ:\n");
    if (f.SpecMode == 0) {
        text += kLegend;
        for (int i = 0; i < f.nKan; ++i) {
            const TSignal* sig = f.SigT[i];
            if (!f.KanOn[i] || !sig) continue;
            text += MeasurementLine(i, Measure(VisibleSamples(*sig), sig->SampleRate)) + "\n";
        }
    }
    f.LbMeas->setText(text);
}
