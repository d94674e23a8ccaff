// The spectrum transform against FFTW measured in the same run: our HannWindow +
// Spectrum on N float32 samples, as the acquisition pass calls them, and the same
// window followed by an FFTW single-precision real-to-complex plan (made once with
// FFTW_MEASURE before timing) and the same N magnitudes, the upper half mirrored.
//
// Counters: "x_fftw", our time over FFTW's; "rms_err", the rms error of the magnitudes
// against a double-precision transform, relative to the peak magnitude.
//
// BM_Transform sets the transform alone against FFTW's: "x_fftw_r2c", our magnitudes
// over FFTW's bare r2c execution; "rms_err" and "rms_err_fftw", both sides' errors;
// "plan_ms", the time to build our plan of that size.
#include <benchmark/benchmark.h>
#include <fftw3.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <complex>
#include <cstdlib>
#include <map>
#include <memory>
#include <numbers>
#include <thread>
#include <vector>

#include "bench/Median.h"
#include "dsp/Dbm.h"
#include "dsp/Fft.h"
#include "dsp/FftPlan.h"
#include "wavelib/Engine.h"

namespace {

// A sine between bins over noise, like a bench signal.
std::vector<float> Input(int n)
{
    std::vector<float> v(static_cast<size_t>(n));
    uint32_t noise = 987654321u;
    for (int i = 0; i < n; ++i) {
        noise = noise * 1664525u + 1013904223u;
        const float jitter = 0.1f * (float(noise >> 8) / float(1 << 24) - 0.5f);
        v[size_t(i)] = float(std::sin(2 * std::numbers::pi * 100.3 * i / n)) + jitter;
    }
    return v;
}

// The windowed input, by our window: both sides transform the same samples.
std::vector<float> Windowed(int n)
{
    TWaveData engine;
    TSignal* s = engine.AddSignal(n);
    const std::vector<float> in = Input(n);
    std::copy(in.begin(), in.end(), s->Data);
    engine.HannWindow(s, s, n);
    return {s->Data, s->Data + n};
}

// Magnitudes of the double-precision transform (iterative radix-2, exact twiddles).
std::vector<double> ReferenceMagnitudes(const std::vector<float>& x)
{
    const size_t n = x.size();
    std::vector<std::complex<double>> a(x.begin(), x.end());
    for (size_t i = 1, j = 0; i < n; ++i) {
        size_t bit = n >> 1;
        for (; j & bit; bit >>= 1) j ^= bit;
        j ^= bit;
        if (i < j) std::swap(a[i], a[j]);
    }
    for (size_t len = 2; len <= n; len <<= 1) {
        std::vector<std::complex<double>> w(len / 2);
        for (size_t k = 0; k < len / 2; ++k)
            w[k] = std::polar(1.0, -2 * std::numbers::pi * double(k) / double(len));
        for (size_t i = 0; i < n; i += len)
            for (size_t k = 0; k < len / 2; ++k) {
                const auto u = a[i + k], v = a[i + k + len / 2] * w[k];
                a[i + k] = u + v;
                a[i + k + len / 2] = u - v;
            }
    }
    std::vector<double> mag(n);
    for (size_t k = 0; k < n; ++k) mag[k] = std::abs(a[k]);
    return mag;
}

double RmsError(const float* got, const std::vector<double>& ref)
{
    double peak = 0, sum = 0;
    for (size_t k = 0; k < ref.size(); ++k) {
        peak = std::max(peak, ref[k]);
        sum += (got[k] - ref[k]) * (got[k] - ref[k]);
    }
    return std::sqrt(sum / double(ref.size())) / peak;
}

// FFTW's side: the plan and its buffers, made once per size for the whole run.
struct TFftwSide {
    int n;
    TWaveData engine;
    TSignal* work;
    float* in;
    fftwf_complex* out;
    fftwf_plan plan;
    std::vector<float> input;

    explicit TFftwSide(int size) : n(size), input(Input(size))
    {
        work = engine.AddSignal(n);
        in = fftwf_alloc_real(size_t(n));
        out = fftwf_alloc_complex(size_t(n / 2 + 1));
        plan = fftwf_plan_dft_r2c_1d(n, in, out, FFTW_MEASURE);
    }
    ~TFftwSide()
    {
        fftwf_destroy_plan(plan);
        fftwf_free(in);
        fftwf_free(out);
    }
    void Run()
    {
        std::copy(input.begin(), input.end(), work->Data);
        engine.HannWindow(work, work, n);
        std::copy_n(work->Data, n, in);
        fftwf_execute(plan);
        float* mag = work->Data;
        for (int k = 0; k <= n / 2; ++k)
            mag[k] = std::sqrt(out[k][0] * out[k][0] + out[k][1] * out[k][1]);
        for (int k = 1; k < n / 2; ++k) mag[n - k] = mag[k];
    }
};

TFftwSide& Fftw(int n)
{
    static std::map<int, std::unique_ptr<TFftwSide>> sides;
    auto& side = sides[n];
    if (!side) side = std::make_unique<TFftwSide>(n);
    return *side;
}

struct TOurSide {
    int n, m;
    TWaveData engine;
    TSignal* work;
    std::vector<float> input;

    explicit TOurSide(int size) : n(size), m(0), input(Input(size))
    {
        while ((1 << m) < n) ++m;
        work = engine.AddSignal(n);
        work->SampleRate = 1e6f;
    }
    void Run()
    {
        std::copy(input.begin(), input.end(), work->Data);
        engine.HannWindow(work, work, n);
        engine.Spectrum(work, work, m, 0);
    }
};

void BM_Spectrum(benchmark::State& state)
{
    const int n = int(state.range(0));
    TOurSide ours(n);
    for (auto _ : state) {
        ours.Run();
        benchmark::DoNotOptimize(ours.work->Data);
    }
    TFftwSide& fftw = Fftw(n);
    const double ratio = MedianNs([&] { ours.Run(); }) / MedianNs([&] { fftw.Run(); });
    ours.Run();
    state.counters["x_fftw"] = ratio;
    state.counters["rms_err"] = RmsError(ours.work->Data, ReferenceMagnitudes(Windowed(n)));
}

void BM_FftwSpectrum(benchmark::State& state)
{
    const int n = int(state.range(0));
    TFftwSide& fftw = Fftw(n);
    for (auto _ : state) {
        fftw.Run();
        benchmark::DoNotOptimize(fftw.work->Data);
    }
    fftw.Run();
    state.counters["x_fftw"] = 1.0;
    state.counters["rms_err"] = RmsError(fftw.work->Data, ReferenceMagnitudes(Windowed(n)));
}

// The computer spectrum's path per frame as the pass takes it - the frame copied into
// the transform buffer, the window, the transform, the levels in dBm - against the same
// with FFTW's plan and a log10f per bin. Counter "x_fftw_log10f".
void BM_SpectrumPath(benchmark::State& state)
{
    const int n = int(state.range(0));
    TOurSide ours(n);
    std::vector<float> dbm(size_t(n / 2));
    const auto own = [&] {
        ours.Run();
        LevelsDbm(ours.work->Data, dbm.data(), n / 2, n);
        benchmark::DoNotOptimize(dbm.data());
    };
    TFftwSide& fftw = Fftw(n);
    const float halfN = float(n) / 2;
    const auto reference = [&] {
        fftw.Run();
        for (int k = 0; k < n / 2; ++k) dbm[size_t(k)] = 20 * std::log10(fftw.work->Data[k] / halfN) + 10;
        benchmark::DoNotOptimize(dbm.data());
    };
    for (auto _ : state) own();
    state.counters["x_fftw_log10f"] = MedianNs(own) / MedianNs(reference);
}

} // namespace

BENCHMARK(BM_SpectrumPath)->Arg(1024)->Arg(65536)->Arg(1 << 20)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FftwSpectrum)->Arg(1024)->Arg(65536)->Arg(1 << 20)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Spectrum)->Arg(1024)->Arg(65536)->Arg(1 << 20)->Unit(benchmark::kMicrosecond);

namespace {

// The transform alone on both sides: our magnitudes of N real samples against FFTW's
// r2c plan (FFTW_MEASURE) without any magnitude pass. The two run alternately, each
// sample a batch long enough for the clock, so load on the machine falls on both.
// Both sides read their input from FFTW's own allocation (a 32-byte boundary, which
// FFTW's vector plans need), so that neither pays for loads across cache lines that the
// other is spared.
struct TTransformPair {
    int n, m = 0;
    std::vector<float> input;
    float *mine, *ours;
    float* in;
    fftwf_complex* out;
    fftwf_plan plan;

    explicit TTransformPair(int size) : n(size), input(Windowed(size))
    {
        while ((1 << m) < n) ++m;
        mine = fftwf_alloc_real(size_t(n));
        ours = fftwf_alloc_real(size_t(n));
        std::copy(input.begin(), input.end(), mine);
        in = fftwf_alloc_real(size_t(n));
        out = fftwf_alloc_complex(size_t(n / 2 + 1));
        // FFTW_MEASURE takes minutes at the largest sizes: W5_FFTW_WISDOM names a file
        // that keeps its findings from one run to the next.
        const char* wisdom = std::getenv("W5_FFTW_WISDOM");
        if (wisdom) fftwf_import_wisdom_from_filename(wisdom);
        plan = fftwf_plan_dft_r2c_1d(n, in, out, FFTW_MEASURE);
        if (wisdom) fftwf_export_wisdom_to_filename(wisdom);
        std::copy(input.begin(), input.end(), in);
    }
    ~TTransformPair()
    {
        fftwf_destroy_plan(plan);
        fftwf_free(mine);
        fftwf_free(ours);
        fftwf_free(in);
        fftwf_free(out);
    }
    void RunOurs() { SpectrumMagnitudes(mine, ours, m); }
    void RunFftw() { fftwf_execute(plan); }
    std::vector<float> FftwMagnitudes()
    {
        RunFftw();
        std::vector<float> mag(static_cast<size_t>(n));
        for (int k = 0; k <= n / 2; ++k)
            mag[size_t(k)] = std::sqrt(out[k][0] * out[k][0] + out[k][1] * out[k][1]);
        for (int k = 1; k < n / 2; ++k) mag[size_t(n - k)] = mag[size_t(k)];
        return mag;
    }
};

// Medians of interleaved batches: ours / FFTW's.
double InterleavedRatio(TTransformPair& p, int samples = 21)
{
    const auto once = [](auto&& f) {
        const auto a = std::chrono::steady_clock::now();
        f();
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - a).count();
    };
    // The batch is sized from the median of several warm calls: one cold or interrupted call
    // made batches of 2 to 76 calls under load, and the short ones swung the ratio.
    std::vector<double> probe;
    for (int i = 0; i < 9; ++i) probe.push_back(once([&] { p.RunFftw(); }));
    std::nth_element(probe.begin(), probe.begin() + 4, probe.end());
    const int batch = std::max(1, int(50e-6 / std::max(probe[4], 1e-9)));
    std::vector<double> a, b;
    for (int i = 0; i < samples; ++i) {
        a.push_back(once([&] { for (int k = 0; k < batch; ++k) p.RunOurs(); }));
        b.push_back(once([&] { for (int k = 0; k < batch; ++k) p.RunFftw(); }));
    }
    std::nth_element(a.begin(), a.begin() + samples / 2, a.end());
    std::nth_element(b.begin(), b.begin() + samples / 2, b.end());
    return a[size_t(samples / 2)] / b[size_t(samples / 2)];
}

// Building our plan of this size from nothing: plans are kept per thread, so a new
// thread builds its own.
double PlanMs(int m)
{
    double ms = 0;
    std::thread([&] {
        const auto a = std::chrono::steady_clock::now();
        FftPlanFor(m - 1);
        ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - a).count();
    }).join();
    return ms;
}

void BM_Transform(benchmark::State& state)
{
    TTransformPair p(int(state.range(0)));
    p.RunOurs();
    for (auto _ : state) {
        p.RunOurs();
        benchmark::DoNotOptimize(p.ours);
    }
    state.counters["x_fftw_r2c"] = InterleavedRatio(p);
    // The reference takes seconds at the largest size: one per size for all repetitions.
    static std::map<int, std::vector<double>> refs;
    std::vector<double>& ref = refs[p.n];
    if (ref.empty()) ref = ReferenceMagnitudes(p.input);
    state.counters["rms_err"] = RmsError(p.ours, ref);
    state.counters["rms_err_fftw"] = RmsError(p.FftwMagnitudes().data(), ref);
    state.counters["plan_ms"] = PlanMs(p.m);
}

} // namespace

BENCHMARK(BM_Transform)
    ->Arg(1024)
    ->Arg(65536)
    ->Arg(1 << 20)
    ->Arg(1 << 22)
    ->Arg(1 << 24)
    ->Unit(benchmark::kMicrosecond);
