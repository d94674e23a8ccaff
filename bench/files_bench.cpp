// Text signals: a record of 1 048 576 samples written as a ".txt" channel file, against
// writing the very same bytes with one fwrite into a new file and waiting for the disk, as
// the save does. BM_SaveTxt reports its time as a multiple of that reference in the
// counter "x_reference", and of the fwrite alone in "x_fwrite"; BM_GeneralText the time of
// the numbers' texts as a multiple of FloatToStr's in "x_FloatToStr". Every timed write
// makes a new file: the old one is removed before the clock runs, since removing 30 MB
// is neither the save's work nor the reference's.
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <unistd.h>
#include <vector>

#include "bench/Median.h"
#include "files/TextSignal.h"
#include "platform/Formats.h"
#include "wavelib/Engine.h"

namespace {

constexpr int kTextSamples = 1 << 20;
const QString kSection = QStringLiteral("CH0 = развертка:20 мс, шкала:В");

struct TextRecord {
    std::vector<float> samples;
    TSignal sig;
    TextRecord()
    {
        samples.resize(kTextSamples);
        for (int k = 0; k < kTextSamples; ++k) samples[size_t(k)] = float(std::sin(k * 0.001)) * 0.25f;
        sig.Data = samples.data();
        sig.Count = kTextSamples;
        sig.SampleRate = 5e7f;
        sig.EdIzm = QStringLiteral("В");
    }
};

const TextRecord& Record()
{
    static const TextRecord r;
    return r;
}

QTemporaryDir& Folder()
{
    static QTemporaryDir dir;
    return dir;
}

void SaveTxt(const QString& path)
{
    WriteTextSignal(path, kSection, Record().sig, [](int j) { benchmark::DoNotOptimize(j); });
}

// The bytes of the text file, made once by the writer itself.
const QByteArray& TextBytes()
{
    static const QByteArray bytes = [] {
        const QString path = Folder().filePath("reference.txt");
        QFile::remove(path);
        SaveTxt(path);
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    return bytes;
}

// The reference: the same bytes with one fwrite into a new file (the caller removes the
// old one), as the save makes one: truncating a file that exists costs a different amount
// than making one. `synced` also waits for the bytes to reach the disk, as every save of
// the program does before its file takes the old one's place.
void WriteSameBytes(const QString& path, bool synced = false)
{
    std::FILE* f = std::fopen(QFile::encodeName(path).constData(), "wb");
    if (!f) return;
    const QByteArray& bytes = TextBytes();
    benchmark::DoNotOptimize(std::fwrite(bytes.constData(), 1, size_t(bytes.size()), f));
    if (synced) {
        std::fflush(f);
        ::fsync(::fileno(f));
    }
    std::fclose(f);
}

// `write(path)` on the loop's clock, each time into a new file.
template <class F>
void EachIntoNewFile(benchmark::State& state, const QString& path, F&& write)
{
    for (auto _ : state) {
        state.PauseTiming();
        QFile::remove(path);
        state.ResumeTiming();
        write(path);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * TextBytes().size());
}

void BM_WriteSameBytes(benchmark::State& state)
{
    TextBytes();  // made before the clock runs
    EachIntoNewFile(state, Folder().filePath("same.txt"), [](const QString& p) { WriteSameBytes(p); });
}
BENCHMARK(BM_WriteSameBytes)->Unit(benchmark::kMillisecond);

// The medians of the save and of the references, their runs taking turns so that a
// change of load in the middle touches all three alike.
void BM_SaveTxt(benchmark::State& state)
{
    const QString path = Folder().filePath("saved.txt"), same = Folder().filePath("same.txt");
    EachIntoNewFile(state, path, SaveTxt);
    std::vector<double> save, synced, plain;
    const auto timed = [](std::vector<double>& t, const QString& p, auto&& write) {
        QFile::remove(p);
        const auto a = std::chrono::steady_clock::now();
        write(p);
        t.push_back(std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - a).count());
    };
    for (int i = 0; i < 7; ++i) {
        timed(save, path, SaveTxt);
        timed(synced, same, [](const QString& p) { WriteSameBytes(p, true); });
        timed(plain, same, [](const QString& p) { WriteSameBytes(p); });
    }
    const auto median = [](std::vector<double>& t) {
        std::nth_element(t.begin(), t.begin() + t.size() / 2, t.end());
        return t[t.size() / 2];
    };
    state.counters["x_reference"] = median(save) / median(synced);
    state.counters["x_fwrite"] = median(save) / median(plain);
}
BENCHMARK(BM_SaveTxt)->Unit(benchmark::kMillisecond)->Iterations(2);

// The x values and samples of the record's first 65 536 entries.
const std::vector<double>& Numbers()
{
    static const std::vector<double> numbers = [] {
        std::vector<double> v;
        const TSignal& sig = Record().sig;
        for (int k = 0; k < 1 << 15; ++k) v.insert(v.end(), {k / double(sig.SampleRate), sig.Data[k]});
        return v;
    }();
    return numbers;
}

template <class F>
int64_t EachNumber(F&& text)
{
    int64_t bytes = 0;
    for (double x : Numbers()) bytes += text(x);
    return bytes;
}

int64_t FastTexts()
{
    char buf[kGeneralTextMax];
    return EachNumber([&](double x) { return PutGeneralText(buf, x, '.') - buf; });
}

int64_t FloatToStrTexts()
{
    return EachNumber([](double x) { return FloatToStr(x).toLatin1().size(); });
}

void BM_GeneralText(benchmark::State& state)
{
    for (auto _ : state) benchmark::DoNotOptimize(FastTexts());
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(Numbers().size()));
    const double reference = MedianNs([] { benchmark::DoNotOptimize(FloatToStrTexts()); }, 3);
    state.counters["x_FloatToStr"] = MedianNs([] { benchmark::DoNotOptimize(FastTexts()); }, 5) / reference;
}
BENCHMARK(BM_GeneralText)->Unit(benchmark::kMillisecond);

} // namespace
