#include "transducers/Curve.h"

#include <cmath>
#include <limits>

namespace afc {

std::optional<double> MillivoltToDb(double level)
{
    if (!(level > 0)) return std::nullopt;
    return 20 * std::log10(level);
}

namespace {

bool FitsFloat(double x)
{
    return std::isfinite(x) && std::fabs(x) <= std::numeric_limits<float>::max();
}

} // namespace

std::optional<CurvePoint> ToCurvePoint(const PointText& point, int unit)
{
    double khz = 0, level = 0;
    if (!ReadStoredNumber(point.F, khz) || !ReadStoredNumber(point.A, level)) return std::nullopt;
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

float CurveLevelAt(const std::vector<float>& curve, double hz)
{
    const size_t n = curve.size() / 2;
    if (n == 0) return 0;
    if (hz <= curve[0]) return curve[1];
    size_t i = 1;
    while (i < n && curve[2 * i] < hz) ++i;
    if (i == n) return curve[2 * n - 1];
    const double f0 = curve[2 * i - 2], a0 = curve[2 * i - 1];
    const double f1 = curve[2 * i], a1 = curve[2 * i + 1];
    if (f1 == f0) return float(a1);
    return float(a0 + (a1 - a0) * (hz - f0) / (f1 - f0));
}

} // namespace afc
