/*
 * Builds signals whose frequency, levels and edge times are known from their parameters, runs them
 * through Measure with a sample rate, and compares the optional results with values worked out
 * from those same parameters. Sine and Pulses make the clean records, and the two noise helpers
 * then alter a record in place from a fixed sequence, so a failure repeats on the next run.
 * Absence is tested as strictly as value: a quantity the record cannot support has to come back
 * empty rather than as zero.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

#include "dsp/Measurements.h"

namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

std::vector<float> Sine(int n, double rate, double hz, double amp, double phase, double offset = 0)
{
    std::vector<float> v(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) v[size_t(i)] = float(offset + amp * std::sin(kTwoPi * hz * i / rate + phase));
    return v;
}

// A pulse train between 0 and `amp`: `period` samples, high for `duty` of it, each edge a
// linear ramp of `ramp` samples (0 to 100 %), the first rising edge at `start`.
std::vector<float> Pulses(int n, double period, double duty, double ramp, double amp, double start = 10)
{
    std::vector<float> v(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        // fmod keeps the sign of its dividend, so ten periods are added to keep the phase from
        // going negative before the first edge. With period 100 and start 10, sample 0 gives 990
        // mod 100 = 90, the low stretch ahead of the rise at sample 10.
        const double t = std::fmod(i - start + 10 * period, period);
        // Both ramps cross half height ramp / 2 after they begin, so the width at 50 % is exactly
        // duty * period whatever the ramp. This holds while ramp <= high and high + ramp <=
        // period, as with 80, 100 and 200 in the slowest case.
        const double high = duty * period;
        double level;
        if (t < ramp) level = t / ramp;
        else if (t < high) level = 1;
        else if (t < high + ramp) level = 1 - (t - high) / ramp;
        else level = 0;
        v[size_t(i)] = float(amp * level);
    }
    return v;
}

// Uniform noise of ±`fraction` of `amp`, the same every run.
void AddNoise(std::vector<float>& v, double amp, double fraction)
{
    uint32_t s = 2024;
    for (float& x : v) {
        // The unsigned product wraps modulo 2^32 by definition. The upper 24 bits, divided by
        // 2^24, give a value in [0, 1), which the next line stretches to [-1, 1).
        s = s * 1664525u + 1013904223u;
        x += float(amp * fraction * (2.0 * (s >> 8) / double(1 << 24) - 1));
    }
}

// Gaussian noise of `rms`, the same every run (Box-Muller on a fixed sequence).
void AddGaussianNoise(std::vector<float>& v, double rms, uint32_t seed = 7)
{
    uint32_t s = seed;
    const auto uniform = [&] {
        s = s * 1664525u + 1013904223u;
        // The half step keeps the result above zero, so the logarithm taken of it below stays
        // finite.
        return (double(s >> 8) + 0.5) / double(1 << 24);
    };
    for (float& x : v) x += float(rms * std::sqrt(-2 * std::log(uniform())) * std::cos(kTwoPi * uniform()));
}

// A failed ASSERT returns from this helper only: the empty optional is not dereferenced, and the
// calling test goes on to its next quantity.
void ExpectNear(const std::optional<double>& got, double want, double tolerance, const char* what)
{
    ASSERT_TRUE(got.has_value()) << what;
    EXPECT_NEAR(*got, want, tolerance) << what;
}

TEST(Measurements, SineFrequencyAndRmsAtSeveralRatesAndPhases)
{
    const struct {
        double rate, hz, phase;
    } cases[] = {
        {1e6, 12345, 0}, {1e6, 12345, 1.0}, {50e3, 250, 2.5}, {1e9, 3.3e6, 4.0}, {1e5, 9000, 0.3},
    };
    for (const auto& c : cases) {
        const double amp = 1.5;
        // A thousand samples hold 12.345, 5, 3.3 or 90 periods here, so both whole and broken
        // numbers of periods are covered, the last with only about 11 samples to a period.
        const TMeasurements m = Measure(Sine(1000, c.rate, c.hz, amp, c.phase, 0.2), c.rate);
        SCOPED_TRACE(c.hz);
        ExpectNear(m.Frequency, c.hz, c.hz * 1e-3, "frequency");
        ExpectNear(m.Period, 1 / c.hz, 1e-3 / c.hz, "period");
        // About an offset the RMS is sqrt(offset² + amp²/2).
        ExpectNear(m.Rms, std::sqrt(0.04 + amp * amp / 2), 0.005 * amp / std::sqrt(2), "rms");
        ExpectNear(m.Mean, 0.2, 0.005 * amp, "mean");
        ExpectNear(m.PeakToPeak, 2 * amp, 0.01 * amp, "peak-to-peak");
        ExpectNear(m.DutyCycle, 0.5, 0.01, "duty");
    }
}

TEST(Measurements, RampEdgesPulsesAndNoise)
{
    const double rate = 1e6;  // one sample: 1 µs
    const struct {
        const char* name;
        double period, duty, ramp, noise;
        double hzTolerance;
    } cases[] = {
        {"square", 100, 0.5, 20, 0, 1e-3},
        {"pulses", 125, 0.2, 5, 0, 1e-3},
        {"fast edges", 80, 0.75, 1, 0, 1e-3},
        {"noisy square", 100, 0.5, 20, 0.05, 1e-2},
        {"noisy pulses", 125, 0.2, 5, 0.05, 1e-2},
        {"noisy slow edges", 200, 0.5, 80, 0.05, 1e-2},  // noise swamps a sample's step
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<float> v = Pulses(1000, c.period, c.duty, c.ramp, 2.0);
        if (c.noise > 0) AddNoise(v, 2.0, c.noise);
        const TMeasurements m = Measure(v, rate);
        const double hz = rate / c.period;
        ExpectNear(m.Frequency, hz, hz * c.hzTolerance, "frequency");
        // The remaining tolerances suit clean trains only. Noise of ±5 % on an amplitude of 2
        // moves samples by up to 0.1, far beyond the 1e-6 allowed for the levels.
        if (c.noise > 0) continue;
        ExpectNear(m.Low, 0, 1e-6, "low");
        ExpectNear(m.High, 2, 1e-6, "high");
        ExpectNear(m.Amplitude, 2, 1e-6, "amplitude");
        // 10-90 % of a linear ramp is 80 % of it; within one sample period.
        ExpectNear(m.RiseTime, 0.8 * c.ramp / rate, 1 / rate, "rise");
        ExpectNear(m.FallTime, 0.8 * c.ramp / rate, 1 / rate, "fall");
        ExpectNear(m.DutyCycle, c.duty, 0.01, "duty");
        // For the clean pulses this is 0.2 * 125 = 25 samples, or 25 µs, with one sample of
        // leeway.
        ExpectNear(m.PositiveWidth, c.duty * c.period / rate, 1 / rate, "width");
    }
}

// Noise about one level crosses any mid level it is given: only a record with two states
// apart has transitions to time.
TEST(Measurements, NoiseHasNoTransitionsWhileSignalsInNoiseKeepTheirs)
{
    const double rate = 1e6;
    const struct {
        const char* name;
        std::vector<float> clean;
        double rms;
        double hz;  // 0: nothing to time
    } cases[] = {
        {"1 V and 1 mV of noise", std::vector<float>(1000, 1.0f), 1e-3, 0},
        {"1 V and 50 mV of noise", std::vector<float>(1000, 1.0f), 50e-3, 0},
        {"10 mV of noise alone", std::vector<float>(1000, 0.0f), 10e-3, 0},
        {"noise alone, a long record", std::vector<float>(100000, 0.0f), 1.0, 0},
        {"noise alone, 300 samples", std::vector<float>(300, 0.0f), 1.0, 0},
        {"sine, 1 % noise", Sine(1000, rate, 10e3, 1, 0.3), 0.01, 10e3},
        {"sine, 10 % noise", Sine(1000, rate, 10e3, 1, 0.3), 0.1, 10e3},
        {"square, 1 % noise", Pulses(1000, 100, 0.5, 4, 1), 0.01, 10e3},
        {"square, 10 % noise", Pulses(1000, 100, 0.5, 4, 1), 0.1, 10e3},
        {"pulses, 5 % noise", Pulses(1000, 125, 0.2, 3, 1), 0.05, 8e3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Several seeds, so that finding no transitions in noise does not hang on one lucky
        // sequence.
        for (uint32_t seed : {7u, 99u, 2024u}) {
            std::vector<float> v = c.clean;
            AddGaussianNoise(v, c.rms, seed);
            const TMeasurements m = Measure(v, rate);
            // The record must still be measured for level; otherwise the missing times below could
            // simply mean that it was refused as a whole.
            ASSERT_TRUE(m.PeakToPeak && m.Rms) << seed;
            if (c.hz > 0) {
                ExpectNear(m.Frequency, c.hz, c.hz * 0.02, "frequency");
                continue;
            }
            EXPECT_FALSE(m.Frequency || m.Period || m.PositiveWidth || m.DutyCycle || m.RiseTime || m.FallTime)
                << seed << ": F " << m.Frequency.value_or(0) << " rise " << m.RiseTime.value_or(0);
        }
    }
}

TEST(Measurements, WhatCannotBeMeasuredIsNone)
{
    std::vector<float> step(500, 0.0f);
    for (size_t i = 250; i < step.size(); ++i) step[i] = 1;
    // Runs after the fill above because it overwrites samples 250 to 254. The ramp passes 0.1 at
    // sample 246 and 0.9 at 254, so the 10-90 % rise is 8 samples, 8 ms at 1 kHz.
    for (size_t i = 245; i < 255; ++i) step[i] = float(i - 245) / 10;

    const TMeasurements dc = Measure(std::vector<float>(800, -0.5f), 1e3);
    EXPECT_FALSE(dc.Frequency || dc.Period || dc.RiseTime || dc.Amplitude || dc.DutyCycle);
    // Zero tolerance: a constant record has a peak-to-peak of exactly 0, while its amplitude is
    // empty because there are no two states to tell apart.
    ExpectNear(dc.PeakToPeak, 0, 0, "dc peak-to-peak");
    ExpectNear(dc.Mean, -0.5, 1e-9, "dc mean");
    ExpectNear(dc.Rms, 0.5, 1e-9, "dc rms");

    // One edge: its rise time, but no period, width or fall.
    const TMeasurements edge = Measure(step, 1e3);
    EXPECT_FALSE(edge.Frequency || edge.Period || edge.PositiveWidth || edge.DutyCycle || edge.FallTime);
    ExpectNear(edge.RiseTime, 8e-3, 1e-3, "single edge rise");

    // None of these holds more than two finite samples. The last has five entries but only 1 and 2
    // are finite, so its length alone does not show that it is too short.
    const std::vector<std::vector<float>> nothing = {
        {}, {1}, {1, 2}, {kNaN, kNaN, kNaN, kNaN}, {kInf, -kInf, kInf}, {kNaN, 1, kInf, 2, -kInf},
    };
    for (const auto& v : nothing) {
        const TMeasurements m = Measure(v, 1e3);
        EXPECT_FALSE(m.Min || m.PeakToPeak || m.Mean || m.Rms || m.Frequency || m.RiseTime) << v.size();
    }
    // Without a usable rate even the quantities that need no time axis are empty.
    const TMeasurements noRate = Measure(Sine(1000, 1e3, 10, 1, 0), 0);
    EXPECT_FALSE(noRate.PeakToPeak || noRate.Frequency || noRate.Rms);
    // NaN compares false with every number, so a test for rate <= 0 would not catch it by itself.
    EXPECT_FALSE(Measure(Sine(1000, 1e3, 10, 1, 0), std::nan("")).Frequency);
}

TEST(Measurements, NonFiniteSamplesAreSkipped)
{
    std::vector<float> v = Sine(2000, 1e6, 10e3, 1.0, 0.4);
    // The step of 37 shares no factor with the 100-sample period, so the gaps fall on changing
    // phases. Every third one is infinite, starting with sample 81, and the others are NaN.
    for (size_t i = 7; i < v.size(); i += 37) v[i] = (i % 3 == 0) ? kInf : kNaN;
    const TMeasurements m = Measure(v, 1e6);
    // Skipped samples must still take up their time. Closing the gaps would drop 54 of 2000
    // samples and raise the frequency by nearly 280 Hz, against the 10 Hz allowed.
    ExpectNear(m.Frequency, 10e3, 10, "frequency");
    ExpectNear(m.Rms, 1 / std::sqrt(2), 0.005, "rms");
    ExpectNear(m.PeakToPeak, 2, 0.01, "peak-to-peak");
}

TEST(Measurements, PartPeriodsDoNotBiasMeanAndRms)
{
    // 2.5 periods of a sine about 0.3: over the record the extra half period would pull
    // the mean up by amp/(2.5·π) ≈ 0.13 amp.
    const double amp = 1;
    const TMeasurements m = Measure(Sine(1000, 1e3, 2.5, amp, 0, 0.3), 1e3);
    ExpectNear(m.Mean, 0.3, 0.005, "mean");
    // The offset contributes 0.3² = 0.09 and the sine 1/2, about 0.768 together. Taken over all
    // 2.5 periods the RMS would be near 0.816.
    ExpectNear(m.Rms, std::sqrt(0.09 + 0.5), 0.005, "rms");
}

} // namespace
