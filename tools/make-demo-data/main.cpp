// make-demo-data <folder>: writes the recorded frames that the demo instrument plays
// back, named sweep&range!channel.frame, one signal file of 1000 samples each.
#include <QCoreApplication>
#include <QDir>
#include <algorithm>
#include <cstdio>

#include "instrument/Demo.h"
#include "platform/Formats.h"
#include "tools/make-demo-data/BenchSignal.h"
#include "tools/make-demo-data/FrameSet.h"
#include "wavelib/Engine.h"

namespace {

// Counts the six ladder ranges too, which leaves room for ten found by the automatic ranging.
constexpr int kMaxRanges = 16;

// True when WriteSig returns 0. The signal is allocated at the size of the samples before they are
// copied in, and the rate spreads one frame over the sweep: 1000 samples in 2 ms make 500000 Hz.
bool WriteFrame(const QString& path, double sweep, const std::vector<float>& samples)
{
    TWaveData engine;
    TCompSignal comp;
    comp.Re = engine.AddSignal(static_cast<int32_t>(samples.size()));
    std::copy(samples.begin(), samples.end(), comp.Re->Data);
    comp.Re->SampleRate = static_cast<float>(kFrameSamples / sweep);
    comp.Re->EdIzm = QStringLiteral("В");
    return WriteSig(engine, path, comp) == 0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: make-demo-data <output folder>\n");
        return 2;
    }
    // The names hold number texts; they must not follow the build machine's locale.
    formats::SetDecimalSeparator('.');
    const QDir out(QString::fromLocal8Bit(argv[1]));
    // An existing folder also counts as success, so the tool can run again into the same place.
    if (!QDir().mkpath(out.path())) {
        std::fprintf(stderr, "make-demo-data: cannot create %s\n", argv[1]);
        return 1;
    }
    int failed = 0;
    const auto ranges = VisitFrames(
        [&](const TStepText& range, const TStepText& sweep, int ch, int f,
            const std::vector<float>& samples) {
            // Built from the same parts as the name that seeded the noise in VisitFrames, so file
            // and samples belong together. A failed write is counted and the run goes on.
            const QString name = DemoFrameName(sweep.Text, range.Text, ch, f);
            if (!WriteFrame(out.filePath(name), sweep.Value, samples)) ++failed;
        },
        kMaxRanges);
    // Frames written before the limit was reached stay in the folder, though the exit code reports
    // failure.
    if (ranges.empty()) {
        std::fprintf(stderr, "make-demo-data: the automatic ranging does not settle\n");
        return 1;
    }
    if (failed) {
        std::fprintf(stderr, "make-demo-data: %d frames not written\n", failed);
        return 1;
    }
    return 0;
}
