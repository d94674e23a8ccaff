// The main component of each channel's recorded signal: the frequency that a
// measurement on the demo instrument's frames should find, for every sweep time.
//
// The bench behind the demo is re-tuned with the timebase decade, as a user turns a
// generator to suit the sweep: within each decade the sweeps 1, 2 and 5 show the main
// component's periods times 1, 2 and 5 - a few periods at every step of the ladder.
//
// May include: the standard library only.
#pragma once

#include <array>
#include <cmath>

// Periods of each channel's main component over a sweep of one decade's first step
// (1, 10, 100 ... units): channel 1 a sine with its second harmonic, channel 2 a
// square wave with ringing.
inline constexpr std::array<double, 2> kDemoPeriodsPerDecade{2.3, 3.6};

// The decade of a sweep: 1e-6 for 2 us and 5 us, 1e-5 for 10 us to 50 us, and so on.
inline double DemoDecade(double sweep)
{
    return std::pow(10.0, std::floor(std::log10(sweep) + 1e-6));
}

// The main component's frequency in hertz of `channel` (0 or 1) at `sweep` seconds.
inline double DemoToneHz(int channel, double sweep)
{
    return kDemoPeriodsPerDecade[static_cast<size_t>(channel)] / DemoDecade(sweep);
}
