/*
 * Reads one spectral line out of a dBm record. The bin nearest the asked frequency is picked,
 * moved to a larger neighbour, refined between bins by PeakInterp, and then turned into the
 * marker's four texts. The marker readout uses the functions in this order: find, judge with
 * Clean, format.
 */
#include "acquisition/SpectralPeak.h"

#include <cmath>

#include "dsp/PeakInterp.h"
#include "platform/Formats.h"
#include "platform/SatInt.h"
#include "wavelib/Engine.h"

namespace {

// Three significant digits with a metric prefix; a value that is no number still reads.
QString Num(double x, int digits = 3)
{
    if (std::isnan(x)) return QStringLiteral("н/д ");
    if (std::isinf(x)) return x < 0 ? QStringLiteral("-∞ ") : QStringLiteral("∞ ");
    return FormatWithPrefix(x, digits, false);
}

} // namespace

std::optional<TSpectralPeak> SpectralPeakAt(const TSignal& R, double hz)
{
    if (hz == 0 || R.XStep == 0 || !R.Data) return std::nullopt;
    int64_t c = Trunc64(hz / R.XStep + 0.5);
    // With Count = 100 the bin may be 2 to 97. The step to a neighbour then gives 1 to 98, which
    // still has a bin on either side.
    if (c > R.Count - 3 || c < 2) return std::nullopt;
    const float* p = R.Data;
    if (p[c + 1] > p[c])
        c = c + 1;
    else if (p[c - 1] > p[c])
        c = c - 1;
    double d = 0;
    float r = 0;
    TSpectralPeak peak;
    peak.Level = PeakInterp(p + c, 1, false, true, d, r);
    peak.Hz = (double(c) + d) * R.XStep;
    // A misfit of 0 gives infinity, which Clean accepts and the fields show as ∞.
    peak.Snr = 1.0 / r;
    return peak;
}

bool TSpectralPeak::Clean() const { return Snr > 2 && std::isfinite(Level); }

QStringList SpectralPeakFields(const TSpectralPeak& peak)
{
    const double L = peak.Level;
    return {QStringLiteral("U=") + FormatFixed(L, 9, 1) + QStringLiteral(" дБм"),
            // L = 20·log10(A) + 10 dBm, so the amplitude A is 10^((L − 10) / 20) volts.
            QStringLiteral("=") + Num(std::pow(10.0, (L - 10.0) / 20.0)) + QStringLiteral("В"),
            QStringLiteral("F=") + Num(peak.Hz, 6) + QStringLiteral("Гц"),
            QStringLiteral("С/Ш=") +
                (std::isinf(peak.Snr) ? QStringLiteral("∞") : FormatFixed(peak.Snr, 15, 1))};
}
