// Automatic input ranging: the volts per division that fit a frame's peak on the
// 1-2-5 series, four divisions either side of the zero line.
// Header-only, so that the recorded-frame generator applies the very same rule.
//
// May include: the standard library and platform/SatInt.h only.
#pragma once

#include <algorithm>
#include <cmath>

#include "platform/SatInt.h"

inline constexpr double kAruMinScale = 0.001;  // 1 mV per division at least

// The largest absolute value among n samples; samples that are no finite number
// (a broken frame) do not count.
inline double AruPeak(const float* data, int n)
{
    double peak = 0;
    for (int k = 0; k < n; ++k) {
        const double a = std::fabs(static_cast<double>(data[k]));
        if (std::isfinite(a) && a > peak) peak = a;
    }
    return peak;
}

// The next value of the 1-2-5 series above peak / 4, at least 1 mV.
// A silent frame (peak 0) takes the most sensitive range, as the tiniest peaks do;
// the logarithm of 0 would otherwise stand in as 1.0 and jump to 2 V per division.
inline double AruScale(double peak)
{
    const double v = peak / 4;
    if (!(v > 0) || !std::isfinite(v)) return kAruMinScale;
    int e = Trunc32(std::log10(v));
    if (v < 1) e -= 1;
    const double p = std::pow(10.0, e);
    const double m = v / p;
    const double step = m < 2 ? 2 : (m < 5 ? 5 : 10);
    return std::max(p * step, kAruMinScale);
}

// max(a / b, b / a) - 1: how far two scales lie apart.
inline double RelDiff(double a, double b) { return std::max(a / b, b / a) - 1; }

// The range changes when the new scale lies more than half apart from the present one.
inline bool AruChanges(double newScale, double scale) { return RelDiff(newScale, scale) > 0.5; }
