// One running pass of the acquisition cycle on the build's recorded frames: two channels
// read, scaled and drawn in a real offscreen window. The counter relates a pass to the
// 25 ms of the shortest run-timer interval; a ratio well below 1 leaves the timer room.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <memory>

#include "app/ProgramDir.h"
#include "app/MainWindow.h"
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

// spectrumMode: the entry of the spectrum selector the pass runs in.
void RunPasses(benchmark::State& state, int spectrumMode)
{
    QTemporaryDir dir;
    if (dir.isValid()) SetProgramDir(dir.path());
    if (!dir.isValid() || !LinkRecordedFrames(dir)) {
        state.SkipWithError("no recorded frames beside the benchmark program");
        return;
    }
    std::unique_ptr<TfrmOsc> form = StartedWindow();
    if (form->SelKan != 0 || !form->KanOn[0] || !form->KanOn[1]) {
        state.SkipWithError("the demo instrument did not start with two channels");
        return;
    }
    form->cb_Spec->SetItemIndex(spectrumMode);
    if (form->SpecMode != spectrumMode) {
        state.SkipWithError("the spectrum selector did not take the mode");
        return;
    }
    double totalMs = 0;
    for (auto _ : state) {
        const double t0 = ElapsedMs();
        form->btRunClick(nullptr);
        totalMs += ElapsedMs() - t0;
    }
    form->tmRun->SetEnabled(false);
    state.counters["of_25ms"] =
        benchmark::Counter(totalMs / kShortestIntervalMs, benchmark::Counter::kAvgIterations);
    form.reset();
    frmOsc = nullptr;
}

void BM_AcquisitionPass(benchmark::State& state) { RunPasses(state, 0); }

// The same with the computer spectrum of both channels.
void BM_AcquisitionPassFft(benchmark::State& state) { RunPasses(state, 2); }

} // namespace

BENCHMARK(BM_AcquisitionPass)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AcquisitionPassFft)->Unit(benchmark::kMillisecond);
