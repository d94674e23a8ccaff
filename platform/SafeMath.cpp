#include "platform/SafeMath.h"

#include <cfloat>
#include <cmath>

namespace {

constexpr double kFailed = 1.0;

// A finite, nonzero exact result that came out as zero or below the normal range.
bool Underflowed(double r) { return r != 0 ? std::fabs(r) < DBL_MIN : true; }

// The result of a call on finite arguments: NaN is a domain error, an infinity a pole
// or an overflow.
double Checked(double r) { return std::isfinite(r) ? r : kFailed; }

} // namespace

namespace safe {

double Sqrt(double x)
{
    if (std::isnan(x) || std::isinf(x)) return kFailed;
    return std::sqrt(std::fabs(x));
}

double Ln(double x)
{
    if (std::isnan(x) || std::isinf(x)) return kFailed;
    if (x < 0) return 0;
    return Checked(std::log(x));
}

double Log10(double x)
{
    if (std::isnan(x) || std::isinf(x) || x <= 0) return kFailed;
    return std::log10(x);
}

double Exp(double x)
{
    if (std::isnan(x) || std::isinf(x)) return kFailed;
    const double r = std::exp(x);
    return Underflowed(r) ? kFailed : Checked(r);
}

double Power(double base, double exponent)
{
    if (!std::isfinite(base) || !std::isfinite(exponent)) return kFailed;
    const double r = std::pow(base, exponent);
    if (base != 0 && std::isfinite(r) && Underflowed(r)) return kFailed;
    return Checked(r);
}

} // namespace safe
