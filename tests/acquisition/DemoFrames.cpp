/*
 * Writes demo frames with known samples and starts the main window on them. StartDemo fills the
 * data folder for both channels before it presses the start button, so the frames are there for
 * the first pass. Tests then call WriteChannelFrames again to overwrite the same paths with other
 * lengths or peaks.
 */
#include "tests/acquisition/DemoFrames.h"

#include <QDir>
#include <QPushButton>
#include <QCheckBox>
#include <QLineEdit>
#include <stdexcept>

#include "app/ProgramDir.h"
#include "instrument/Demo.h"
#include "platform/ComboBox.h"
#include "wavelib/Engine.h"

namespace {

// Every range text the start-up, the range steps and the automatic ranging of the
// tests lead to.
const QStringList kRanges{"20 мВ", "4 мВ", "200 мВ", "400 мВ", "800 мВ", "1 В", "2 В", "4 В"};

} // namespace

// Channel 0 gets 0.01 to 0.10 and channel 1 gets 0.11 to 0.20, so the twenty tags never meet;
// frame 3 of channel 1 is 0.14.
float FrameTag(int channel, int frame) { return 0.01f * static_cast<float>(1 + 10 * channel + frame); }

void WriteChannelFrames(const QString& dataDir, int channel, int count, const FrameSample& sample,
                        const QStringList& ranges)
{
    QDir().mkpath(dataDir);
    for (const QString& range : ranges.isEmpty() ? kRanges : ranges) {
        for (int frame = 0; frame < kDemoFrames; ++frame) {
            TWaveData engine;
            TCompSignal comp{engine.AddSignal(count), nullptr};
            // The sweep is fixed at 20 ms, so 1000 samples mean 50000 per second and 600 mean
            // 30000.
            comp.Re->SampleRate = static_cast<float>(count / 0.02);
            comp.Re->EdIzm = "В";
            for (int k = 0; k < count; ++k) comp.Re->Data[k] = sample(channel, frame, k);
            const QString path = DemoFramePath(dataDir, "20 мс", range, channel, frame);
            if (WriteSig(engine, path, comp) != 0) throw std::runtime_error("frame not written");
        }
    }
}

void StartDemo(WindowFixture& w, bool twoChannels)
{
    const auto tagged = [](int c, int f, int k) { return k == 0 ? FrameTag(c, f) : 0.001f * (k % 7); };
    for (int c = 0; c < 2; ++c) WriteChannelFrames(DataDir, c, 1000, tagged);
    w->edTime->setText("20 мс");
    w->btConnClick(w->btConn);
    if (twoChannels) w->swKan2->setChecked(true);
    w->cbKan->SetItemIndex(0);
    w->btRunClick(nullptr);  // the first pass, as the run timer would start it
}
