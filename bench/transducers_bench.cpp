// The transducer editor on large "AFC.ini" files (all under the INI reader's 64 MiB
// cap): opening the editor, closing it, and the main window's rebuild of its selectors
// and curves. Each reports its time in "ms" and as a multiple of reading the file's
// bytes once in "x_read".
//
//   many_transducers  570 000 transducers of ten lines each (about 60 MB)
//   many_points       one transducer with 100 000 points, then two small ones
//   long_section      six million keys in "INIT" ahead of 2 000 transducers
//   random_bytes      64 MiB - 1 of random bytes
#include <QFile>
#include <QTemporaryDir>
#include <array>
#include <benchmark/benchmark.h>
#include <random>

#include "app/ProgramDir.h"
#include "bench/Median.h"
#include "platform/ComboBox.h"
#include "platform/Dialogs.h"
#include "platform/IniFile.h"
#include "transducers/Editor.h"
#include "transducers/Rebuild.h"

namespace {

QByteArray ManyTransducers()
{
    QByteArray b = "[INIT]\r\n1=P_1\r\n2=P_2\r\n";
    for (int i = 0; i < 570000; ++i)
        b += "\r\n[P_" + QByteArray::number(i) + "]\r\nType=P\r\nSN=" + QByteArray::number(i) +
             "\r\nDate=14.03.2026\r\nComment=x\r\ndb=0\r\nf1=1\r\na1=-3\r\nf2=3\r\na2=-1\r\n";
    return b;
}

QByteArray ManyPoints()
{
    QByteArray b = "[INIT]\r\n1=P_1\r\n\r\n[P_1]\r\nType=P\r\nSN=1\r\nDate=14.03.2026\r\nComment=x\r\ndb=0\r\n";
    for (int n = 1; n <= 100000; ++n)
        b += "f" + QByteArray::number(n) + "=" + QByteArray::number(n) + "\r\na" + QByteArray::number(n) +
             "=-1\r\n";
    b += "\r\n[Q_2]\r\nType=Q\r\nSN=2\r\nf1=1\r\na1=0\r\n\r\n[R_3]\r\nType=R\r\nSN=3\r\n";
    return b;
}

QByteArray LongSection()
{
    QByteArray b = "[INIT]\r\n1=P_1\r\n";
    for (int i = 0; i < 6000000; ++i) b += "k=1\r\n";
    for (int i = 0; i < 2000; ++i)
        b += "[P_" + QByteArray::number(i) + "]\r\nType=P\r\nSN=" + QByteArray::number(i) +
             "\r\nDate=14.03.2026\r\nComment=x\r\nf1=1\r\na1=-3\r\n";
    return b;
}

QByteArray RandomBytes()
{
    QByteArray b(64 * 1024 * 1024 - 1, '\0');
    std::mt19937 gen(7);
    for (char& c : b) c = char(gen());
    return b;
}

struct Case {
    const char* name;
    QByteArray (*make)();
};
const Case kCases[] = {{"many_transducers", ManyTransducers},
                       {"many_points", ManyPoints},
                       {"long_section", LongSection},
                       {"random_bytes", RandomBytes}};

// Messages are counted, questions answered with OK: nothing waits for a user.
struct QuietDialogs : dialogs::Backend {
    int messages = 0;
    void Message(dialogs::Kind, const QString&, const QString&, bool) override { ++messages; }
    bool Question(const QString&) override { return true; }
    QString FileName(bool, const dialogs::FileRequest&) override { return QString(); }
};

// A program folder holding the case's "AFC.ini".
struct Folder {
    QTemporaryDir dir;
    QString path;
    QuietDialogs quiet;
    explicit Folder(const Case& c)
    {
        dialogs::SetBackend(&quiet);
        SetProgramDir(dir.path());
        path = afc::FilePath();
        QFile f(path);
        if (f.open(QIODevice::WriteOnly)) f.write(c.make());
    }
    ~Folder() { dialogs::SetBackend(nullptr); }
};

double ReadBytesNs(const QString& path)
{
    return MedianNs([&] {
        QFile f(path);
        if (f.open(QIODevice::ReadOnly)) benchmark::DoNotOptimize(f.readAll().size());
    }, 3);
}

void Report(benchmark::State& state, const Folder& folder, double ns, double reference)
{
    state.counters["messages"] = folder.quiet.messages;
    state.counters["ms"] = ns / 1e6;
    state.counters["x_read"] = ns / reference;
}

void OpenAndClose(TfrmACH*& ed, bool close)
{
    ed = new TfrmACH(nullptr);
    ed->show();
    if (close) {
        ed->close();
        delete ed;
        ed = nullptr;
    }
}

void BM_EditorOpen(benchmark::State& state)
{
    const Folder folder(kCases[state.range(0)]);
    state.SetLabel(kCases[state.range(0)].name);
    TfrmACH* ed = nullptr;
    for (auto _ : state) {
        OpenAndClose(ed, false);
        state.PauseTiming();
        delete ed;
        state.ResumeTiming();
    }
    const double open = MedianNs([&] { OpenAndClose(ed, false); delete ed; }, 3);
    Report(state, folder, open, ReadBytesNs(folder.path));
}
BENCHMARK(BM_EditorOpen)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_EditorOpenAndClose(benchmark::State& state)
{
    const Folder folder(kCases[state.range(0)]);
    state.SetLabel(kCases[state.range(0)].name);
    TfrmACH* ed = nullptr;
    for (auto _ : state) OpenAndClose(ed, true);
    Report(state, folder, MedianNs([&] { OpenAndClose(ed, true); }, 3), ReadBytesNs(folder.path));
}
BENCHMARK(BM_EditorOpenAndClose)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_Rebuild(benchmark::State& state)
{
    const Folder folder(kCases[state.range(0)]);
    state.SetLabel(kCases[state.range(0)].name);
    std::array<TComboBox, afc::kChannels> boxes;
    const std::array<TComboBox*, afc::kChannels> selectors{&boxes[0], &boxes[1], &boxes[2], &boxes[3]};
    std::array<std::vector<float>, afc::kChannels> curves;
    const auto rebuild = [&] {
        const TIniFile ini(folder.path);
        afc::Rebuild(ini, selectors, curves);
    };
    for (auto _ : state) rebuild();
    Report(state, folder, MedianNs(rebuild, 3), ReadBytesNs(folder.path));
}
BENCHMARK(BM_Rebuild)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
