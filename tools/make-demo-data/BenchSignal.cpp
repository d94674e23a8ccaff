#include "tools/make-demo-data/BenchSignal.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <random>

namespace {

struct Tone {
    double Hz;
    double Volts;
};

// Spread over the decades, so that every sweep from 2 us to 20 ms shows some periods
// of something; channel 1 swings about 1.5 V, channel 2 a few hundred millivolts.
const std::array<std::array<Tone, 5>, 2> kTones{{
    {{{250, 0.70}, {3.7e3, 0.34}, {55e3, 0.28}, {820e3, 0.45}, {4.3e6, 0.40}}},
    {{{180, 0.17}, {2.6e3, 0.10}, {37e3, 0.08}, {610e3, 0.09}, {3.1e6, 0.125}}},
}};
const std::array<double, 2> kNoise{0.006, 0.003};

constexpr double kTwoPi = 2 * std::numbers::pi;
constexpr double kTriggerDrift = 23e-9;  // the trigger point wanders this much per frame

// The anti-aliasing filter in front of the converter: fourth order at a fifth of the
// sampling rate, so that a sweep shows no aliases of the faster tones.
double FrontEndGain(double hz, double rate)
{
    const double r = hz / (0.2 * rate);
    return 1 / std::sqrt(1 + r * r * r * r * r * r * r * r);
}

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

} // namespace

std::vector<float> BenchFrame(int channel, double sweep, double range, int frame,
                              uint32_t seed)
{
    const double rate = kFrameSamples / sweep;
    const double cycle = kTwoPi * frame / 10;
    const auto& tones = kTones[static_cast<size_t>(channel)];
    std::array<double, 5> amp{}, phase{};
    for (size_t k = 0; k < tones.size(); ++k) {
        amp[k] = tones[k].Volts * FrontEndGain(tones[k].Hz, rate)
                 * (1 + 0.05 * std::sin(cycle + 0.7 * static_cast<double>(k)));
        phase[k] = kTwoPi * tones[k].Hz * kTriggerDrift * frame
                   + 0.12 * std::sin(cycle + 1.3 * static_cast<double>(k));
    }
    Noise noise(seed);
    const double limit = FullScale(range);
    std::vector<float> out(kFrameSamples);
    for (int n = 0; n < kFrameSamples; ++n) {
        const double t = n / rate;
        double x = kNoise[static_cast<size_t>(channel)] * noise.Next();
        for (size_t k = 0; k < tones.size(); ++k)
            x += amp[k] * std::sin(kTwoPi * tones[k].Hz * t + phase[k]);
        out[static_cast<size_t>(n)] = static_cast<float>(std::clamp(x, -limit, limit));
    }
    return out;
}
