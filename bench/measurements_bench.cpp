// The automatic measurements of a million-sample record against the engine's vectorised
// min/max scan of the same samples in the plot's columns (the scan that BM_MinMaxScan
// times), measured in the same run. The counter "x_minmax_scan" is the measurements' time
// as a multiple of that scan; "x_scalar_scan" the same against a plain comparison loop.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>

#include "bench/Median.h"
#include "dsp/ColumnScan.h"
#include "dsp/Measurements.h"
#include "wavelib/Engine.h"

namespace {

constexpr int kSamples = 1 << 20;
constexpr int kColumns = 1000;

// A noisy sine: `periods` periods over the record, noise of 2 % of the amplitude.
std::vector<float> NoisySine(double periods)
{
    std::vector<float> v(kSamples);
    uint32_t noise = 12345;
    for (int i = 0; i < kSamples; ++i) {
        noise = noise * 1664525u + 1013904223u;
        const float jitter = 0.02f * (float(noise >> 8) / float(1 << 24) - 0.5f);
        v[size_t(i)] = float(std::sin(6.283185307179586 * periods * i / kSamples)) + jitter;
    }
    return v;
}

// The column layout of BM_MinMaxScan: the record over a thousand plot columns.
void VectorScan(const std::vector<float>& x)
{
    std::vector<float> lo(kColumns), hi(kColumns);
    const double perColumn = double(x.size()) / kColumns;
    for (int c = 0; c < kColumns; ++c) {
        const int64_t a = int64_t(c * perColumn), b = int64_t((c + 1) * perColumn);
        ColumnMinMax(x.data() + a, b - a, lo[size_t(c)], hi[size_t(c)]);
    }
    benchmark::DoNotOptimize(lo.data());
    benchmark::DoNotOptimize(hi.data());
}

void ScalarScan(const std::vector<float>& x)
{
    float lo = 1e30f, hi = -1e30f;
    for (float v : x) {
        if (v < lo) lo = v;
        if (v > hi) hi = v;
    }
    benchmark::DoNotOptimize(lo);
    benchmark::DoNotOptimize(hi);
}

// Argument: periods over the record - a few (the usual view), or one per thousand
// samples, where every block holds a transition.
void BM_Measurements(benchmark::State& state)
{
    const std::vector<float> x = NoisySine(double(state.range(0)));
    const double scanNs = MedianNs([&] { VectorScan(x); });
    const double scalarNs = MedianNs([&] { ScalarScan(x); });
    for (auto _ : state) {
        TMeasurements m = Measure(x, 1e6);
        benchmark::DoNotOptimize(m);
    }
    const double ownNs = MedianNs([&] { benchmark::DoNotOptimize(Measure(x, 1e6)); });
    state.counters["x_minmax_scan"] = ownNs / scanNs;
    state.counters["x_scalar_scan"] = ownNs / scalarNs;
}
BENCHMARK(BM_Measurements)->Arg(5)->Arg(1000)->Unit(benchmark::kMicrosecond);

} // namespace
