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

// An edge within one sample interval is faster than the record can tell.
QString Duration(const std::optional<double>& t, double sampleInterval)
{
    if (t && sampleInterval > 0 && *t < sampleInterval)
        return QStringLiteral("< ") + FormatWithPrefix(sampleInterval, 3, true) + QStringLiteral("с");
    return Value(t, QStringLiteral("с"));
}

} // namespace

QString MeasurementLine(int channel, const TMeasurements& m)
{
    const QString gap = QStringLiteral("  ");
    return QStringLiteral("[%1] ").arg(channel + 1) + Value(m.Frequency, QStringLiteral("Гц")) + gap
           + Value(m.Period, QStringLiteral("с")) + gap + Value(m.PeakToPeak, QStringLiteral("В"))
           + gap + Value(m.Rms, QStringLiteral("В")) + gap + Duration(m.RiseTime, m.SampleInterval);
}

QString MeasurementLegend() { return QStringLiteral("F  T  Uпп  Uскз  tнар"); }
