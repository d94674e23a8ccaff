#include "tools/make-demo-data/BenchSignal.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <random>

#include "instrument/DemoTones.h"

namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;

// Channel 1: a sine with a second harmonic, about 150 mV at its peaks.
constexpr double kSineVolts = 0.12;
constexpr double kHarmonic = 0.3;        // of the fundamental
constexpr double kHarmonicPhase = 0.6;   // radians, so that the two halves differ

// Channel 2: a square wave of 85 mV with a fast edge and a ringing that dies away
// over a few of its periods - about 100 mV at the overshoot. Both channels thus rest
// on the same automatic range, so neither is clipped whichever of them is ranged.
constexpr double kSquareVolts = 0.085;
constexpr double kRingPerPeriod = 6;     // ringing periods per period of the square
constexpr double kRing = 0.3;            // ringing amplitude, of the square's amplitude
constexpr double kRingDecay = 1.5;       // ringing periods to fall by 1/e
constexpr double kRiseFraction = 1.0 / 30; // edge time constant, of a half period

const std::array<double, 2> kNoise{0.0015, 0.001};

// Gaussian noise from the raw generator output: the standard distributions differ
// between library implementations, the Mersenne twister does not.
class Noise {
public:
    explicit Noise(uint32_t seed) : gen_(seed) {}
    double Next()
    {
        const double u1 = (gen_() + 0.5) / 4294967296.0;
        const double u2 = (gen_() + 0.5) / 4294967296.0;
        return std::sqrt(-2 * std::log(u1)) * std::cos(kTwoPi * u2);
    }

private:
    std::mt19937 gen_;
};

// What drifts from frame to frame, as on a bench: the trigger point wanders a little
// and the amplitude breathes by a few per cent over the ten frames.
struct Drift {
    double Phase;  // of the main component, radians
    double Gain;
};

Drift FrameDrift(int channel, int frame)
{
    const double cycle = kTwoPi * frame / 10;
    return {0.15 * std::sin(cycle + 1.3 * channel) + 0.04 * frame,
            1 + 0.03 * std::sin(cycle + 0.7 + channel)};
}

double SineWithHarmonic(double theta)
{
    return kSineVolts * (std::sin(theta) + kHarmonic * std::sin(2 * theta + kHarmonicPhase));
}

// The deviation from the settled level that one edge leaves behind, `tau` half periods
// after it, for a rising edge of the square's amplitude: the exponential approach and
// the decaying ring.
double EdgeTransient(double tau)
{
    if (tau < 0) return 0;
    const double ringPhase = kTwoPi * tau * kRingPerPeriod / 2;
    const double ringDecay = std::exp(-tau * kRingPerPeriod / 2 / kRingDecay);
    return -2 * std::exp(-tau / kRiseFraction) + kRing * ringDecay * std::sin(ringPhase);
}

// The square with ringing at `theta` radians of its period: the level of the last
// edge plus what the last few edges still leave.
double RingingSquare(double theta)
{
    const double halves = theta / std::numbers::pi;  // half periods since edge 0
    const double last = std::floor(halves);
    double x = 0;
    for (int k = 0; k < 4; ++k) {
        const double edge = last - k;
        const double sign = std::fmod(std::fabs(edge), 2.0) < 0.5 ? 1.0 : -1.0;
        if (k == 0) x += sign;
        x += sign * EdgeTransient(halves - edge);
    }
    return kSquareVolts * x;
}

} // namespace

std::vector<float> BenchFrame(int channel, double sweep, double range, int frame,
                              uint32_t seed)
{
    const double rate = kFrameSamples / sweep;
    const double hz = DemoToneHz(channel, sweep);
    const Drift drift = FrameDrift(channel, frame);
    Noise noise(seed);
    const double limit = FullScale(range);
    std::vector<float> out(kFrameSamples);
    for (int n = 0; n < kFrameSamples; ++n) {
        const double theta = kTwoPi * hz * n / rate + drift.Phase;
        const double wave = channel == 0 ? SineWithHarmonic(theta) : RingingSquare(theta);
        const double x = drift.Gain * wave + kNoise[static_cast<size_t>(channel)] * noise.Next();
        out[static_cast<size_t>(n)] = static_cast<float>(std::clamp(x, -limit, limit));
    }
    return out;
}
