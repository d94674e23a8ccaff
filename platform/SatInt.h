// Saturating float-to-integer conversions.
//
// Every truncation, floor and half-away rounding of a float in the program goes
// through these: spectra carry -inf dBm, a scale of 1e9 samples per pixel is set on
// purpose, and a raw cast of such values is undefined behaviour in C++.
// NaN converts to 0; values beyond the int32 range clamp to its ends.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

namespace sat {

inline int32_t FromTruncated(double t)
{
    if (std::isnan(t)) return 0;
    if (t >= 2147483647.0) return std::numeric_limits<int32_t>::max();
    if (t <= -2147483648.0) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(t);
}

} // namespace sat

// trunc(x): toward zero.
inline int32_t Trunc32(double x) { return sat::FromTruncated(std::trunc(x)); }

// floor(x): toward minus infinity.
inline int32_t Floor32(double x) { return sat::FromTruncated(std::floor(x)); }

// Halves away from zero: x >= 0 gives trunc(x + 0.5), x < 0 gives trunc(x - 0.5).
inline int32_t RoundHalfAway(double x) { return x >= 0 ? Trunc32(x + 0.5) : Trunc32(x - 0.5); }

// 64-bit truncation, for readouts that keep a frequency in whole hertz.
inline int64_t Trunc64(double x)
{
    if (std::isnan(x)) return 0;
    const double t = std::trunc(x);
    if (t >= 9223372036854775807.0) return std::numeric_limits<int64_t>::max();
    if (t <= -9223372036854775808.0) return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(t);
}
