// One running pass of the acquisition cycle on the build's recorded frames: two channels
// read, scaled and drawn in a real offscreen window, and the window repainted as the
// event loop would repaint it after the pass. Between passes a buffer larger than the
// cache is written, as the rest of a desktop does, so the pass does not run all in warm
// cache. The counter "of_interval" relates a pass to the 25 ms of the shortest
// run-timer interval; a ratio well below 1 leaves the timer room. The same pass without
// the repaint is reported beside it, with the ratio of the two, and the pass in the
// computer-spectrum mode after them; then the pass with the "Инфо" tab shown against the
// pass with "Прибор" shown, and the idle pass over a loaded long set against the redraw
// of its records from their summaries.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QEvent>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <memory>
#include <vector>

#include "app/ProgramDir.h"
#include "app/MainWindow.h"
#include "bench/Median.h"
#include "wavelib/Engine.h"
#include "platform/Clock.h"
#include "platform/ComboBox.h"
#include "platform/Timer.h"

namespace {

constexpr double kShortestIntervalMs = 25.0;

// The recorded frames lie in data/ beside the benchmark program.
bool LinkRecordedFrames(const QTemporaryDir& dir)
{
    const QString frames = QDir(QCoreApplication::applicationDirPath()).filePath("data");
    return QDir(frames).exists() && QFile::link(frames, QDir(dir.path()).filePath("data"));
}

std::unique_ptr<TfrmOsc> StartedWindow()
{
    auto form = std::make_unique<TfrmOsc>();
    frmOsc = form.get();
    form->show();
    QCoreApplication::processEvents();
    form->btConnClick(form->btConn);
    form->swKan2->setChecked(true);
    form->cbKan->SetItemIndex(0);
    return form;
}

// Evicts what a pass left in the cache, outside the timed part.
void TouchCacheSized()
{
    static std::vector<char> buffer(64u << 20);
    static char value = 0;
    std::fill(buffer.begin(), buffer.end(), ++value);
    benchmark::DoNotOptimize(buffer.data());
}

struct PassBench {
    QTemporaryDir dir;
    std::unique_ptr<TfrmOsc> form;

    // spectrumMode: the entry of the spectrum selector the passes run in.
    bool Start(benchmark::State& state, int spectrumMode)
    {
        if (dir.isValid()) SetProgramDir(dir.path());
        if (!dir.isValid() || !LinkRecordedFrames(dir)) {
            state.SkipWithError("no recorded frames beside the benchmark program");
            return false;
        }
        form = StartedWindow();
        if (form->SelKan != 0 || !form->KanOn[0] || !form->KanOn[1]) {
            state.SkipWithError("the demo instrument did not start with two channels");
            return false;
        }
        form->cb_Spec->SetItemIndex(spectrumMode);
        if (form->SpecMode != spectrumMode) {
            state.SkipWithError("the spectrum selector did not take the mode");
            return false;
        }
        return true;
    }

    // One pass, with the repaint the event loop would do after it; its time in ms.
    double Pass(bool repaint)
    {
        const double t0 = ElapsedMs();
        form->btRunClick(nullptr);
        // The widgets the pass changed were marked dirty; the event loop paints just those.
        if (repaint) QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
        return ElapsedMs() - t0;
    }

    ~PassBench()
    {
        if (form) form->tmRun->SetEnabled(false);
        form.reset();
        frmOsc = nullptr;
    }
};

double RunPasses(benchmark::State& state, bool repaint, int spectrumMode = 0)
{
    PassBench bench;
    if (!bench.Start(state, spectrumMode)) return 0;
    double totalMs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        TouchCacheSized();
        state.ResumeTiming();
        totalMs += bench.Pass(repaint);
    }
    const double perPass = totalMs / double(std::max<int64_t>(state.iterations(), 1));
    state.counters["of_interval"] = perPass / kShortestIntervalMs;
    return perPass;
}

double& NoRepaintMs()
{
    static double ms = 0;
    return ms;
}

void BM_AcquisitionPassNoRepaint(benchmark::State& state)
{
    NoRepaintMs() = RunPasses(state, false);
}

void BM_AcquisitionPass(benchmark::State& state)
{
    const double ms = RunPasses(state, true);
    if (NoRepaintMs() > 0) state.counters["x_norepaint"] = ms / NoRepaintMs();
}

// The same with the computer spectrum of both channels.
void BM_AcquisitionPassFft(benchmark::State& state) { RunPasses(state, true, 2); }

// The running pass with the "Инфо" tab shown, whose readouts every pass rewrites, against
// the same pass with "Прибор" shown, measured in the same run: the counter "x_pribor".
void BM_InfoTabPass(benchmark::State& state)
{
    PassBench bench;
    if (!bench.Start(state, 0)) return;
    const auto passOn = [&](QWidget* tab) {
        bench.form->pcMain->setCurrentWidget(tab);
        QCoreApplication::processEvents();
        return MedianNs([&] { bench.Pass(true); }, 41);
    };
    const double pribor = passOn(bench.form->tsAVH);
    const double info = passOn(bench.form->tsDebug);
    for (auto _ : state) bench.Pass(true);
    state.counters["x_pribor"] = info / pribor;
}

// An idle pass over a loaded set of two channels of the argument's length (a signal set
// read from a file: the samples stay as they are), with the "Инфо" tab and its
// statistics and measurements shown, against the redraw of the same records from their
// summaries with its repaint - what the pass must at least do. Counter "x_redraw".
void BM_IdlePassLoaded(benchmark::State& state)
{
    PassBench bench;
    if (!bench.Start(state, 0)) return;
    TfrmOsc& f = *bench.form;
    f.StopEnabledClick(true);
    const int32_t n = int32_t(state.range(0));
    for (int i = 0; i < 2; ++i) {
        TSignal* sig = f.SigT[i];
        f.WaveData->SetLength(sig, n);
        for (int32_t k = 0; k < n; ++k)
            sig->Data[k] = float((k % 4099) - 2049) * (i ? 3e-5f : 5e-5f);
        MarkChanged(sig);
    }
    f.pcMain->setCurrentWidget(f.tsDebug);
    f.Rescale = true;
    for (int warm = 0; warm < 3; ++warm) bench.Pass(true);  // summaries built on the second read
    const double redraw = MedianNs([&] {
        f.btScaleXMouseDown(nullptr, Qt::MiddleButton);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
    }, 15);
    const double pass = MedianNs([&] { bench.Pass(true); }, 15);
    for (auto _ : state) bench.Pass(true);
    state.counters["x_redraw"] = pass / redraw;
}

} // namespace

BENCHMARK(BM_AcquisitionPassNoRepaint)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AcquisitionPass)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AcquisitionPassFft)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InfoTabPass)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IdlePassLoaded)->Arg(16 << 20)->Arg(100'000'000)->Unit(benchmark::kMillisecond);
