// Correction curves: a transducer's response as pairs (frequency in hertz, correction
// in decibels), one pair per stored point, in the order of the points.
#pragma once

#include <optional>
#include <vector>

#include "transducers/AfcDatabase.h"

namespace afc {

// A millivolt level in decibels relative to one millivolt; none for a level of zero or
// below, which has no logarithm.
std::optional<double> MillivoltToDb(double level);

// One point in hertz and decibels; none when it cannot be read as a number, when a
// millivolt level has no logarithm, or when it leaves the range of a float.
struct CurvePoint {
    float Hz, Db;
};
std::optional<CurvePoint> ToCurvePoint(const PointText& point, int unit);

// The curve of a response: empty when any of its points cannot be converted, so that a
// damaged response corrects nothing rather than part of the band.
std::vector<float> BuildCurve(const Response& response);

} // namespace afc
