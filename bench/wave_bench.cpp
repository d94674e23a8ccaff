// The display engine against plain references measured in the same run: drawing a
// million-sample trace against the vectorised min/max scan of the same samples (the
// plain scalar loop is reported beside it; on a bitmap of finer pixels, the scan over
// its device columns plus the writing of the trace's pixels), long records against the million-sample
// trace, and reading a 16 MiB signal file against fread of the same bytes. Each engine
// benchmark reports its time as a multiple of its reference in the counter
// "x_reference"; the mean of a record against a plain read of its samples in "x_read".
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "bench/Median.h"
#include "dsp/ColumnScan.h"
#include "platform/Image.h"
#include "wavelib/Engine.h"

namespace {

constexpr int kTraceSamples = 1 << 20;
constexpr int kColumns = 1000;
constexpr int kFileSamples = 4 << 20;  // 16 MiB of float32 after the header

// A sine of `periods` periods over the record with a little deterministic noise.
std::vector<float> TestSignal(int n, double periods)
{
    std::vector<float> v(static_cast<size_t>(n));
    uint32_t noise = 12345;
    for (int i = 0; i < n; ++i) {
        noise = noise * 1664525u + 1013904223u;
        const float jitter = 0.02f * (float(noise >> 8) / float(1 << 24) - 0.5f);
        v[size_t(i)] = float(std::sin(6.283185307179586 * periods * i / n)) + jitter;
    }
    return v;
}

// The view of a few periods across the plot: bars of a few pixels per column.
constexpr double kFewPeriods = 5;
// One period per column: every column is a bar over the whole height.
constexpr double kDensePeriods = kColumns;

const std::vector<float>& TraceSamples(double periods = kFewPeriods)
{
    static const std::vector<float> few = TestSignal(kTraceSamples, kFewPeriods);
    static const std::vector<float> dense = TestSignal(kTraceSamples, kDensePeriods);
    return periods == kDensePeriods ? dense : few;
}

// The reference: one plain comparison loop per column, as a first attempt would write it.
void ScalarColumnScan(const float* data, int n, int columns, std::vector<float>& lo,
                      std::vector<float>& hi)
{
    const double perColumn = double(n) / columns;
    for (int c = 0; c < columns; ++c) {
        const int a = int(c * perColumn), b = int((c + 1) * perColumn);
        float l = 1e30f, h = -1e30f;
        for (int i = a; i < b; ++i) {
            if (data[i] < l) l = data[i];
            if (data[i] > h) h = data[i];
        }
        lo[size_t(c)] = l;
        hi[size_t(c)] = h;
    }
    benchmark::DoNotOptimize(lo.data());
    benchmark::DoNotOptimize(hi.data());
}

// The same columns through the engine's scan, at memory speed.
void VectorColumnScan(const float* data, int n, int columns, std::vector<float>& lo,
                      std::vector<float>& hi)
{
    const double perColumn = double(n) / columns;
    for (int c = 0; c < columns; ++c) {
        const int a = int(c * perColumn), b = int((c + 1) * perColumn);
        ColumnMinMax(data + a, b - a, lo[size_t(c)], hi[size_t(c)]);
    }
    benchmark::DoNotOptimize(lo.data());
    benchmark::DoNotOptimize(hi.data());
}

double ScanReferenceNs()
{
    static const double ns = [] {
        std::vector<float> lo(kColumns), hi(kColumns);
        return MedianNs([&] { VectorColumnScan(TraceSamples().data(), kTraceSamples, kColumns, lo, hi); });
    }();
    return ns;
}

struct TracePlot {
    TImage image;
    TWaveData engine;
    TSignal* sig = nullptr;

    // ratio: device pixels per widget pixel of the plot (2 on a HiDPI screen).
    explicit TracePlot(double periods, int64_t samples = kTraceSamples, int ratio = 1)
    {
        image.SetBitmapSize(kColumns + 20, 300, ratio);
        image.Bitmap().fill(0xFF2F4F4F);
        engine.MarginLeft = 0;
        engine.Border = 0;
        engine.MarginBottom = 0;
        sig = engine.AddSignal(int32_t(samples));
        const std::vector<float>& trace = TraceSamples(periods);
        for (int64_t i = 0; i < samples; i += kTraceSamples)
            std::copy_n(trace.begin(), std::min<int64_t>(kTraceSamples, samples - i), sig->Data + i);
        engine.SetCanvas(sig, 0, 0, kColumns, 300, &image, nullptr, nullptr);
        sig->ScaleX = float(samples) / kColumns;
        sig->Color = 0xFFFFFF00;
    }

    // A live trace: new samples every pass, so any summary of them is rebuilt.
    void DrawLive()
    {
        MarkChanged(sig);
        engine.DrawLine(sig);
    }
};

// The live million-sample trace of a few periods: the reference of the long records,
// at the same device pixels per widget pixel.
double DrawLineNs(int ratio)
{
    static std::map<int, double> ns;
    if (!ns.count(ratio)) {
        TracePlot plot(kFewPeriods, kTraceSamples, ratio);
        ns[ratio] = MedianNs([&] { plot.DrawLive(); });
    }
    return ns[ratio];
}

void Report(benchmark::State& state, double ownNs, double referenceNs)
{
    state.counters["x_reference"] = ownNs / referenceNs;
}

void BM_MinMaxScan(benchmark::State& state)
{
    std::vector<float> lo(kColumns), hi(kColumns);
    for (auto _ : state) VectorColumnScan(TraceSamples().data(), kTraceSamples, kColumns, lo, hi);
    state.SetBytesProcessed(int64_t(state.iterations()) * kTraceSamples * 4);
}
BENCHMARK(BM_MinMaxScan)->Unit(benchmark::kMicrosecond);

void BM_MinMaxScanScalar(benchmark::State& state)
{
    std::vector<float> lo(kColumns), hi(kColumns);
    for (auto _ : state) ScalarColumnScan(TraceSamples().data(), kTraceSamples, kColumns, lo, hi);
    state.SetBytesProcessed(int64_t(state.iterations()) * kTraceSamples * 4);
    Report(state, MedianNs([&] { ScalarColumnScan(TraceSamples().data(), kTraceSamples, kColumns, lo, hi); }),
           ScanReferenceNs());
}
BENCHMARK(BM_MinMaxScanScalar)->Unit(benchmark::kMicrosecond);

// The pixels of the plot's bitmap in the trace's colour.
int64_t TracePixels(const TracePlot& plot)
{
    const QImage& bitmap = plot.image.Bitmap();
    int64_t n = 0;
    for (int y = 0; y < bitmap.height(); ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(bitmap.constScanLine(y));
        n += std::count(row, row + bitmap.width(), plot.sig->Color);
    }
    return n;
}

// What any drawing of a trace on a bitmap of `ratio` device pixels per widget pixel must
// do: the min/max scan of the samples over every device column, and the writing of the
// trace's `pixels` at memory speed (as one run of the same bitmap, start to end).
double DeviceReferenceNs(int ratio, int64_t pixels)
{
    std::vector<float> lo(size_t(kColumns * ratio)), hi(lo.size());
    TImage image;
    image.SetBitmapSize(kColumns + 20, 300, ratio);
    QImage& bitmap = image.Bitmap();
    pixels = std::min<int64_t>(pixels, int64_t(bitmap.width()) * bitmap.height());
    auto* bits = reinterpret_cast<uint32_t*>(bitmap.bits());
    return MedianNs([&] {
        VectorColumnScan(TraceSamples().data(), kTraceSamples, kColumns * ratio, lo, hi);
        std::fill_n(bits, pixels, 0xFFFFFF00u);
        benchmark::DoNotOptimize(bits);
    });
}

// Argument 0: a few periods on the plot (the usual view); 1: one period per column,
// every column a full-height bar - the case in which filling the bars column by column
// would cost several times the reading of the samples. The samples change before every
// draw, as in the acquisition.
//
// At one device pixel per widget pixel the reference is the scan of the samples in 1000
// columns alone ("x_reference"). At two, the bitmap has twice the columns and twice the
// rows: full-height bars there are four times the pixels, which no drawing can leave
// unwritten. Its "x_reference" is then against the scan over its 2000 device columns plus
// the writing of the same number of pixels as the trace covers, at memory speed; the
// ratio against the scan in 1000 columns alone stands beside it as "x_scan".
void BM_DrawLine(benchmark::State& state)
{
    const bool dense = state.range(0) == 1;
    const int ratio = int(state.range(1));
    TracePlot plot(dense ? kDensePeriods : kFewPeriods, kTraceSamples, ratio);
    plot.DrawLive();
    const int64_t pixels = TracePixels(plot);
    for (auto _ : state) plot.DrawLive();
    state.SetBytesProcessed(int64_t(state.iterations()) * kTraceSamples * 4);
    state.SetLabel(std::string(dense ? "full-height bars, " : "few periods, ") + std::to_string(ratio) + "x");
    const double own = MedianNs([&] { plot.DrawLive(); });
    if (ratio == 1) {
        Report(state, own, ScanReferenceNs());
        return;
    }
    Report(state, own, DeviceReferenceNs(ratio, pixels));
    state.counters["x_scan"] = own / ScanReferenceNs();
    state.counters["trace_pixels"] = double(pixels);
}
// Second argument: device pixels per widget pixel.
BENCHMARK(BM_DrawLine)->ArgsProduct({{0, 1}, {1, 2}})->Unit(benchmark::kMicrosecond);

// A long record that stays as it is (a loaded signal set), redrawn in full view
// (second argument 0) or zoomed to 1, 64 or 1024 samples per column at its middle. The
// reference is the live million-sample trace of BM_DrawLine/0.
void BM_DrawLongRecord(benchmark::State& state)
{
    const int64_t samples = state.range(0);
    const int64_t perColumn = state.range(1);
    const int ratio = int(state.range(2));
    TracePlot plot(kFewPeriods, samples, ratio);
    if (perColumn > 0) {
        plot.sig->ScaleX = float(perColumn);
        plot.sig->FirstSample = int32_t(samples / 2);
    }
    plot.engine.DrawLine(plot.sig);  // the record's summary is built once, with its data
    for (auto _ : state) plot.engine.DrawLine(plot.sig);
    state.SetLabel(std::string(perColumn > 0 ? "zoomed, " : "full view, ") + std::to_string(ratio) + "x");
    Report(state, MedianNs([&] { plot.engine.DrawLine(plot.sig); }), DrawLineNs(ratio));
    state.counters["trace_pixels"] = double(TracePixels(plot));
}
// Third argument: device pixels per widget pixel.
BENCHMARK(BM_DrawLongRecord)
    ->ArgsProduct({{16 << 20, 100'000'000}, {0, 1, 64, 1024}, {1, 2}})
    ->Unit(benchmark::kMicrosecond);

// The mean of a live million-sample record (new samples every read) against a plain
// read of the same samples at memory speed - the vectorised min/max scan over the whole
// run, measured in the same run: "x_read".
void ReadAll(const float* data, int n)
{
    float lo, hi;
    ColumnMinMax(data, n, lo, hi);
    benchmark::DoNotOptimize(lo);
    benchmark::DoNotOptimize(hi);
}

void BM_CalcMean(benchmark::State& state)
{
    TWaveData engine;
    TSignal* sig = engine.AddSignal(kTraceSamples);
    std::copy(TraceSamples().begin(), TraceSamples().end(), sig->Data);
    const auto mean = [&] {
        MarkChanged(sig);
        benchmark::DoNotOptimize(engine.CalcMean(sig, 0, sig->Count));
    };
    for (auto _ : state) mean();
    state.SetBytesProcessed(int64_t(state.iterations()) * kTraceSamples * 4);
    state.counters["x_read"] = MedianNs(mean) / MedianNs([&] { ReadAll(sig->Data, kTraceSamples); });
}
BENCHMARK(BM_CalcMean)->Unit(benchmark::kMicrosecond);

// One signal file of 16 MiB for both file benchmarks, written once.
const QString& SignalFile()
{
    static QTemporaryDir dir;
    static const QString path = [] {
        const QString p = dir.filePath(QStringLiteral("bench.sigs"));
        TWaveData w;
        TCompSignal c{w.AddSignal(kFileSamples), nullptr};
        const std::vector<float> v = TestSignal(kFileSamples, kFewPeriods);
        std::copy(v.begin(), v.end(), c.Re->Data);
        c.Re->SampleRate = 1e6f;
        WriteSig(w, p, c);
        return p;
    }();
    return path;
}

void PlainRead(const QByteArray& name, std::vector<char>& buffer)
{
    std::FILE* f = std::fopen(name.constData(), "rb");
    if (!f) return;
    benchmark::DoNotOptimize(std::fread(buffer.data(), 1, buffer.size(), f));
    std::fclose(f);
}

double ReadReferenceNs()
{
    static const double ns = [] {
        const QByteArray name = QFile::encodeName(SignalFile());
        std::vector<char> buffer(size_t(kFileSamples) * 4 + 44);
        return MedianNs([&] { PlainRead(name, buffer); }, 15);
    }();
    return ns;
}

void BM_PlainRead(benchmark::State& state)
{
    const QByteArray name = QFile::encodeName(SignalFile());
    std::vector<char> buffer(size_t(kFileSamples) * 4 + 44);
    for (auto _ : state) PlainRead(name, buffer);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(buffer.size()));
}
BENCHMARK(BM_PlainRead)->Unit(benchmark::kMillisecond);

void BM_ReadSig(benchmark::State& state)
{
    TWaveData w;
    TCompSignal comp = w.AddCompSignal(0);
    const QString& path = SignalFile();
    for (auto _ : state) benchmark::DoNotOptimize(ReadSig(w, path, comp));
    state.SetBytesProcessed(int64_t(state.iterations()) * kFileSamples * 4);
    Report(state, MedianNs([&] { ReadSig(w, path, comp); }, 15), ReadReferenceNs());
}
BENCHMARK(BM_ReadSig)->Unit(benchmark::kMillisecond);

} // namespace
