// The position and level of a spectral line between two bins, solved from the shape of
// the window's spectral kernel.
#include "dsp/PeakInterp.h"

#include <cmath>
#include <numbers>

namespace {

constexpr double kPi = std::numbers::pi;
constexpr float kNoFit = 1000.0f;

double Sinc(double x) { return std::sin(kPi * x) / (kPi * x); }

double Amplitude(float value, bool linear)
{
    return linear ? double(value) : std::pow(10.0, double(value) / 20.0);
}

// x in (0, 0.5) with K(x) / K(1 - x) = ratio, by bisection.
double SolveOffset(double ratio, double (*K)(double))
{
    double x = 0.25;
    double h = 0.125;
    do {
        const double r = ratio * K(1 - x) / K(x);
        x = r > 1 ? x - h : x + h;
        h /= 2;
    } while (h > 0.0001);
    return x;
}

} // namespace

double KernelRect(double x)
{
    if (std::fabs(x) < 1e-5) return 1;
    return Sinc(x);
}

double KernelHann(double x)
{
    if (std::fabs(x) < 1e-5) return 1;
    if (std::fabs(x - 1) < 0.001) return 0.5;
    return Sinc(x) / (1 - x * x);
}

float PeakInterp(const float* p, int k, bool linear, bool hann, double& delta, float& err)
{
    const float centre = p[0];
    const int s = p[k] > p[-k] ? 1 : -1;
    const float near = p[s * k];
    const float far = p[-s * k];
    delta = 0;
    err = kNoFit;
    if (centre < near) return centre;
    // A bin without a level (-inf dBm, NaN) gives no line to fit: the same refusal.
    const double a0 = Amplitude(centre, linear);
    const double a1 = Amplitude(near, linear);
    const double a2 = Amplitude(far, linear);
    if (!std::isfinite(a0) || !(a0 > 0) || !std::isfinite(a2)) return centre;

    double (*K)(double) = hann ? KernelHann : KernelRect;
    delta = s * SolveOffset(a0 / a1, K);
    const double a = a0 / K(delta);
    err = float(std::fabs(std::fabs(K(s + delta)) * a - a2) / a);
    return float(linear ? a : 20 * std::log10(a));
}
