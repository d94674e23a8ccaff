// The "ИЗМЕРЕНИЯ:" panel: its lines, and what it reads off the demo instrument.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <algorithm>
#include <vector>

#include "acquisition/MeasureReadout.h"
#include "dsp/Measurements.h"
#include "instrument/DemoTones.h"
#include "platform/ComboBox.h"
#include "platform/StepButton.h"
#include "tests/common/WindowFixture.h"

namespace {

TEST(MeasureReadout, OneLinePerChannelWithADashForWhatCannotBeMeasured)
{
    TMeasurements m;
    EXPECT_EQ(MeasurementLine(0, m), "[1] —  —  —  —  —");
    m.Frequency = 1000;
    m.Period = 1e-3;
    m.PeakToPeak = 2;
    m.Rms = 0.7071;
    m.RiseTime = 1.25e-5;
    EXPECT_EQ(MeasurementLine(1, m), "[2] 1 кГц  1 мс  2 В  707 мВ  12.5 мкс");
    // At 1 MHz a rise is resolved from one sample interval on; a faster one is a bound.
    const struct {
        double rise;
        const char* shown;
    } rises[] = {{2.5e-6, "2.5 мкс"}, {1e-6, "1 мкс"}, {0.8e-6, "< 1 мкс"}, {0, "< 1 мкс"}};
    for (const auto& c : rises) {
        m.RiseTime = c.rise;
        m.SampleInterval = 1e-6;
        EXPECT_TRUE(MeasurementLine(1, m).endsWith(QString::fromUtf8(c.shown))) << MeasurementLine(1, m).toStdString();
    }
    // Measured: the edge of a step within one sample.
    std::vector<float> steps(1000, 0.0f);
    for (size_t i = 0; i < steps.size(); ++i) steps[i] = (i / 50) % 2 ? 1.0f : 0.0f;
    EXPECT_TRUE(MeasurementLine(0, Measure(steps, 1e6)).endsWith(QStringLiteral("  < 1 мкс")))
        << MeasurementLine(0, Measure(steps, 1e6)).toStdString();
}

// The frequency that line `channel` of the panel shows, in hertz.
double ShownFrequency(const QString& panel, int channel)
{
    static const QRegularExpression line(QStringLiteral("^\\[(\\d)\\] ([-0-9.]+) (к|М|)Гц"),
                                         QRegularExpression::MultilineOption);
    for (auto it = line.globalMatch(panel); it.hasNext();) {
        const auto m = it.next();
        if (m.captured(1).toInt() != channel + 1) continue;
        const double scale = m.captured(3) == "к" ? 1e3 : m.captured(3) == "М" ? 1e6 : 1;
        return m.captured(2).toDouble() * scale;
    }
    return 0;
}

// The median of what the panel shows for `channel` over one round of the recorded frames.
double MedianFrequency(WindowFixture& w, int channel)
{
    std::vector<double> shown;
    for (int pass = 0; pass < 5; ++pass) {
        w->btRunClick(nullptr);
        shown.push_back(ShownFrequency(w->LbMeas->text(), channel));
    }
    std::nth_element(shown.begin(), shown.begin() + 2, shown.end());
    return shown[2];
}

void StepTimebaseTo(WindowFixture& w, const QString& sweep)
{
    for (int step = 0; step < 20 && w->edTime->text() != sweep; ++step)
        w->btTimeMouseDown(w->btTime, Qt::LeftButton);
    ASSERT_EQ(w->edTime->text(), sweep);
}

// The generator's main components (instrument/DemoTones.h), at the default range where
// both channels are whole. Noise and drift move single readings a little, hence the
// median over the frames.
TEST(MeasureReadout, ReadsTheDemoSignalsLeadingToneAndFollowsTheTimebase)
{
    WindowFixture w(WithDemoData);
    w->btConnClick(w->btConn);
    w->swKan2->setChecked(true);
    w->cbKan->SetItemIndex(0);
    ASSERT_EQ(w->edYU->text(), "200 мВ");
    w->pcMain->setCurrentWidget(w->tsDebug);

    StepTimebaseTo(w, "100 мкс");
    EXPECT_NEAR(MedianFrequency(w, 0), DemoToneHz(0, 100e-6), 0.01 * DemoToneHz(0, 100e-6));

    StepTimebaseTo(w, "5 мкс");
    EXPECT_NEAR(MedianFrequency(w, 1), DemoToneHz(1, 5e-6), 0.01 * DemoToneHz(1, 5e-6));
    EXPECT_EQ(w->LbMeas->text().count('\n'), 4);  // header, legend, both channels

    // A spectrum leaves the header alone; channel 2 off leaves its line out.
    w->SpecMode = 2;
    WriteMeasurements(w.Form());
    EXPECT_EQ(w->LbMeas->text(), "ИЗМЕРЕНИЯ:\n");
    w->SpecMode = 0;
    w->swKan2->setChecked(false);
    w->btRunClick(nullptr);
    EXPECT_TRUE(w->LbMeas->text().startsWith("ИЗМЕРЕНИЯ:\nF  T  Uпп  Uскз  tнар\n[1] "));
    EXPECT_FALSE(w->LbMeas->text().contains("[2]"));
}

} // namespace

namespace {

// The panel is worked out only while its tab is shown, from samples that changed: an
// idle pass over the same records reads the kept measurements, and showing the tab
// writes the panel at once.
TEST(MeasureReadout, WorkedOutOnlyOnItsTabAndOnlyForChangedSamples)
{
    WindowFixture w(WithDemoData);
    w->btConnClick(w->btConn);
    w->cbKan->SetItemIndex(0);
    w->pcMain->setCurrentWidget(w->tsAVH);
    w->btRunClick(nullptr);
    EXPECT_EQ(w->LbMeas->text(), "ИЗМЕРЕНИЯ:") << "the designed text, never written";

    w->pcMain->setCurrentWidget(w->tsDebug);
    const QString shown = w->LbMeas->text();
    EXPECT_TRUE(shown.startsWith("ИЗМЕРЕНИЯ:\nF  T  Uпп  Uскз  tнар\n[1] ")) << shown.toStdString();

    w->StopEnabledClick(true);
    w->btRunClick(nullptr);
    EXPECT_EQ(w->LbMeas->text(), shown);
    TSignal* t = w->SigT[0];
    std::fill_n(t->Data, t->Count, 0.0f);  // not marked: the kept measurements stand
    w->btRunClick(nullptr);
    EXPECT_EQ(w->LbMeas->text(), shown);
    MarkChanged(t);
    w->btRunClick(nullptr);
    EXPECT_EQ(w->LbMeas->text(), "ИЗМЕРЕНИЯ:\nF  T  Uпп  Uскз  tнар\n[1] —  —  0 В  0 В  —\n");
}

} // namespace
