/*
 * Turns stored response texts into a flat list of floats, hertz and decibels alternating.
 * BuildCurve passes each point through ToCurvePoint, which parses, converts and range-checks it,
 * and one failure empties the whole curve.
 */
#include "transducers/Curve.h"

#include <cmath>
#include <limits>

namespace afc {

std::optional<double> MillivoltToDb(double level)
{
    // Written as a negation so that NaN is refused as well.
    if (!(level > 0)) return std::nullopt;
    return 20 * std::log10(level);
}

namespace {

// Checked before narrowing, because converting a double beyond float's range is undefined.
bool FitsFloat(double x)
{
    return std::isfinite(x) && std::fabs(x) <= std::numeric_limits<float>::max();
}

} // namespace

std::optional<CurvePoint> ToCurvePoint(const PointText& point, int unit)
{
    double khz = 0, level = 0;
    if (!ReadStoredNumber(point.F, khz) || !ReadStoredNumber(point.A, level)) return std::nullopt;
    // 1 kHz at 100 mV becomes 1000 Hz and 40 dB; with other units the level passes unchanged.
    if (unit == kMillivolt) {
        const auto db = MillivoltToDb(level);
        if (!db) return std::nullopt;
        level = *db;
    }
    const double hz = khz * 1000;
    if (!FitsFloat(hz) || !FitsFloat(level)) return std::nullopt;
    return CurvePoint{float(hz), float(level)};
}

std::vector<float> BuildCurve(const Response& response)
{
    std::vector<float> curve;
    curve.reserve(response.Points.size() * 2);
    for (const PointText& p : response.Points) {
        const auto point = ToCurvePoint(p, response.Unit);
        if (!point) return {};
        curve.push_back(point->Hz);
        curve.push_back(point->Db);
    }
    return curve;
}

} // namespace afc
