// A channel's line of the automatic measurements, as the panel and w5-cli write it.
#include "acquisition/MeasureReadout.h"

#include "dsp/Measurements.h"
#include "wavelib/Engine.h"

namespace {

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

QString MeasurementLegend() { return QStringLiteral("F  T  Uпп  Uскз  tнар"); }
