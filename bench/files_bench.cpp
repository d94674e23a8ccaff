// Text signals: a record of 1 048 576 samples written as a ".txt" channel file, against
// writing the very same bytes with one fwrite into a new file and waiting for the disk, as
// the save does. BM_SaveTxt reports its time as a multiple of that reference in the
// counter "x_reference", and of the fwrite alone in "x_fwrite"; BM_GeneralText the time of
// the numbers' texts as a multiple of FloatToStr's in "x_FloatToStr".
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
    QFile::remove(path);
    WriteTextSignal(path, kSection, Record().sig, [](int j) { benchmark::DoNotOptimize(j); });
}

// The bytes of the text file, made once by the writer itself.
const QByteArray& TextBytes()
{
    static const QByteArray bytes = [] {
        const QString path = Folder().filePath("reference.txt");
        SaveTxt(path);
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    return bytes;
}

// The reference: the same bytes with one fwrite into a new file, as the save makes one
// (truncating a file that exists costs a different amount than making one); `synced`
// also waits for the bytes to reach the disk, as every save of the program does before
// its file takes the old one's place.
void WriteSameBytes(const QString& path, bool synced = false)
{
    const QByteArray name = QFile::encodeName(path);
    std::remove(name.constData());
    std::FILE* f = std::fopen(name.constData(), "wb");
    if (!f) return;
    const QByteArray& bytes = TextBytes();
    benchmark::DoNotOptimize(std::fwrite(bytes.constData(), 1, size_t(bytes.size()), f));
    if (synced) {
        std::fflush(f);
        ::fsync(::fileno(f));
    }
    std::fclose(f);
}

void BM_WriteSameBytes(benchmark::State& state)
{
    const QString path = Folder().filePath("same.txt");
    TextBytes();  // made before the clock runs
    for (auto _ : state) WriteSameBytes(path);
    state.SetBytesProcessed(int64_t(state.iterations()) * TextBytes().size());
}
BENCHMARK(BM_WriteSameBytes)->Unit(benchmark::kMillisecond);

void BM_SaveTxt(benchmark::State& state)
{
    const QString path = Folder().filePath("saved.txt");
    for (auto _ : state) SaveTxt(path);
    state.SetBytesProcessed(int64_t(state.iterations()) * TextBytes().size());
    const QString same = Folder().filePath("same.txt");
    const double save = MedianNs([&] { SaveTxt(path); }, 5);
    state.counters["x_reference"] = save / MedianNs([&] { WriteSameBytes(same, true); }, 5);
    state.counters["x_fwrite"] = save / MedianNs([&] { WriteSameBytes(same); }, 5);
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
