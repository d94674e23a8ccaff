// The bench signals that the demo instrument plays back: what each channel's probe
// would see, sampled and clipped by the input stage. Channel 1 is a sine with its
// second harmonic, channel 2 a square wave with ringing, their main components as
// instrument/DemoTones.h tells; both stay whole at the most sensitive range of the
// ladder, 200 mV.
#pragma once

#include <cstdint>
#include <vector>

inline constexpr int kFrameSamples = 1000;

// Samples of `frame` (0..9) of `channel` (0 or 1) over `sweep` seconds at the input
// range `range` volts; `seed` feeds the noise, so equal seeds give equal frames.
std::vector<float> BenchFrame(int channel, double sweep, double range, int frame,
                              uint32_t seed);

// The full scale of the converter behind a range: one division beyond the four that
// the screen shows either side of the zero line.
inline double FullScale(double range) { return range * 1.25; }
