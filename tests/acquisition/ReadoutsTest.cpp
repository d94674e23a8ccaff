// The texts of the "Инфо" tab: parameters, statistics and the marker reading.
#include <gtest/gtest.h>

#include <QEnterEvent>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QRegularExpression>
#include <QTest>
#include <cmath>
#include <limits>

#include "platform/Formats.h"
#include "platform/Image.h"
#include "platform/Line.h"
#include "platform/Tag.h"
#include "platform/Timer.h"
#include "tests/acquisition/DemoFrames.h"
#include "tests/common/HannLine.h"

namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

class Readouts : public ::testing::Test {
protected:
    void SetUp() override
    {
        oldSeparator = formats::DecimalSeparator();
        formats::SetDecimalSeparator('.');
    }
    void TearDown() override { formats::SetDecimalSeparator(oldSeparator); }

    void Fill(TSignal* sig, std::initializer_list<float> values)
    {
        w->WaveData->SetLength(sig, int32_t(values.size()));
        std::copy(values.begin(), values.end(), sig->Data);
        MarkChanged(sig);
    }

    // Channel 1's computed spectrum, filled by hand: a line at 20.3 bins of 100 Hz,
    // shown by idle passes (which lay out and annotate, and compute nothing).
    void ShowSpectrumLine()
    {
        StartDemo(w, false);
        // Acquisition is stopped before the record is filled; a live pass would compute its own
        // spectrum over the levels written below.
        w->StopEnabledClick(true);
        w->SpecMode = 2;
        const std::vector<float> db = HannLineDb(256, 20.3, 10);
        w->WaveData->SetLength(w->SigF[0], int32_t(db.size()));
        std::copy(db.begin(), db.end(), w->SigF[0]->Data);
        w->SigF[0]->XStep = 100;
        // A rate of 0 is what ComputeSpectrum leaves in a spectrum record too; the horizontal
        // scale comes from XStep.
        w->SigF[0]->SampleRate = 0;
        w->btRunClick(nullptr);
        // With the timer off, no further pass can slip in while a test sends mouse events.
        w->tmRun->SetEnabled(false);
        ASSERT_EQ(w->CurSig, w->SigF[0]);
    }

    // The window is constructed before SetUp and destroyed after TearDown, so it starts and closes
    // under the previous separator; texts written by a test's own passes use the point.
    WindowFixture w;
    QChar oldSeparator;
};

} // namespace

TEST_F(Readouts, ParametersAndStatisticsOfEveryChannelInOrder)
{
    StartDemo(w, true);
    w->btRunClick(nullptr);
    EXPECT_EQ(w->LbStat->text(), "ПАРАМЕТРЫ:\nFreq1=50.0 кГц\nPoints1=1000Samp\n"
                                 "Freq2=50.0 кГц\nPoints2=1000Samp\n");
    // The minimum is fixed at 0 V, while the digits of the mean and the maximum are left open. The
    // anchors at both ends still catch an extra, missing or swapped channel block.
    const QRegularExpression blocks("^СИГНАЛ:\nUmin/ovr/max1=\n0 В [\\d.]+ мВ [\\d.]+ мВ\n"
                                    "Umin/ovr/max2=\n0 В [\\d.]+ мВ [\\d.]+ мВ\n$");
    EXPECT_TRUE(blocks.match(w->lbSIG->text()).hasMatch()) << w->lbSIG->text().toStdString();
}

TEST_F(Readouts, StatisticsOfKnownRecords)
{
    StartDemo(w, false);
    w->nFFT = 1024;
    struct Case {
        const char* name;
        int mode;
        std::initializer_list<float> data;
        const char* sig;
        const char* stat;
    } cases[] = {
        {"time: the last sample is left out", 0, {-0.5f, 0.25f, 1.0f, 7.0f},
         "Umin/ovr/max1=\n-500 мВ 250 мВ 1.00 В\n", "Freq1=50.0 кГц\nPoints1=1000Samp\n"},
        {"time: no number in the mean", 0, {kNaN, 1, 2, 3}, "Umin/ovr/max1=\n1.00 В н/д В 2.00 В\n",
         nullptr},
        {"time: no samples", 0, {}, "Umin/ovr/max1=\nнет отсчётов\n", nullptr},
        {"instrument spectrum", 1, {-40, -20, 5, 0},
         "Umin/ovr/max1=\n-40.0 дБм -18.3 дБм 5.00 дБм\n",
         "RBW1=48.8 Гц\nPoints1=1000Samp\nSpan1=25.0 кГц\n"},
        {"computed spectrum: the visible part, -inf", 2, {-40, -kInf, 5, 9},
         "Umin/ovr/max1=\n-∞ дБм -∞ дБм 9.00 дБм\n",
         "RBW1=48.8 Гц\nPoints1=1000Samp\nSpan1=195 Гц\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        w->SpecMode = c.mode;
        TSignal* R = c.mode == 2 ? w->SigF[0] : w->SigT[0];
        Fill(R, c.data);
        R->XStep = 48.828125f;
        R->FirstSample = 0;
        R->ScaleX = 1e9f;
        QString stat, sig;
        w->ChannelReadouts(0, stat, sig);
        EXPECT_EQ(sig, QString::fromUtf8(c.sig));
        if (c.stat) {
            EXPECT_EQ(stat, QString::fromUtf8(c.stat));
        }
    }
}

TEST_F(Readouts, TimeMarkerReadsTheSampleUnderTheMarker)
{
    StartDemo(w, false);
    w->tmRun->SetEnabled(false);
    TSignal* s = w->SigT[0];
    s->FirstSample = 300;
    // The record starts at column 20, after the left margin, so column 122 is (122 - 20) * 0.5 =
    // 51 samples further on. Sample 351 leaves 1 when divided by 7, hence 1 mV, and 351 / 50000 s
    // is 7.02 ms.
    s->ScaleX = 0.5f;
    // Column 122 shows sample 300 + 51: 0.001 * (351 % 7) V at 351 / 50 kHz.
    QTest::mousePress(w->Im, Qt::LeftButton, {}, {122, 60});
    w->btRunClick(nullptr);
    EXPECT_EQ(w->LbIzm->text(), "МАРКЕР:\nU1=1.00000 мВ\nTime1=7.02 мс");
    SetTag(w->LbVizir, 1);  // Alt held: the label shows indices, the reading keeps its time
    // The value differs from both parts of the reading, so a pass that stored its own reading here
    // would be noticed.
    w->WaveData->VizirValue = 0.5f;
    w->btRunClick(nullptr);
    EXPECT_EQ(w->LbIzm->text(), "МАРКЕР:\nU1=1.00000 мВ\nTime1=7.02 мс");
    EXPECT_EQ(Tag(w->LbVizir), 1);
    EXPECT_EQ(w->WaveData->VizirValue, 0.5f) << "the label's last value is kept";

    QTest::mouseRelease(w->Im, Qt::LeftButton, {}, {122, 60});
    w->btRunClick(nullptr);
    EXPECT_EQ(w->LbIzm->text(), "МАРКЕР:\n") << "no marker line, no reading";
}

TEST_F(Readouts, SpectrumMarkerRefinesTheLine)
{
    ShowSpectrumLine();
    const int x = XToPixel(w->CurSig, 2030);
    QTest::mousePress(w->Im, Qt::LeftButton, {}, {x, 60});
    ASSERT_NEAR(double(w->MarkerHz), 2030, 100);
    w->btRunClick(nullptr);
    // +10 dBm is a sine of 1 V: the amplitude is 10^((L − 10) / 20) V.
    const QRegularExpression reading(
        "^МАРКЕР:\nU=(9\\.9|10\\.0) дБм\n  =(9[89]\\d мВ|1\\.00 В)\nF=2\\.0(29[5-9]\\d|30[0-4]\\d) кГц\nС/Ш=\\d+\\.\\d$");
    EXPECT_TRUE(reading.match(w->LbIzm->text()).hasMatch()) << w->LbIzm->text().toStdString();
    QTest::mouseRelease(w->Im, Qt::LeftButton, {}, {x, 60});
}

TEST_F(Readouts, SpectrumMarkerNearTheEndsOrWithoutALine)
{
    ShowSpectrumLine();
    // No mouse button is pressed here, so the marker line that a reading requires is shown by
    // hand.
    w->LineX->show();
    struct Case {
        const char* name;
        int64_t hz;
        float level;  // every bin
        const char* after;
    } cases[] = {
        {"no marker value", 0, -30, "unchanged"},
        {"bin 1", 100, -30, "unchanged"},
        {"bin 126 of 128", 12600, -30, "unchanged"},
        {"bin 125", 12500, -30, "МАРКЕР:\n"},
        {"no level anywhere", 2000, -kInf, "МАРКЕР:\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::fill_n(w->CurSig->Data, w->CurSig->Count, c.level);
        w->MarkerHz = c.hz;
        // The placeholder tells two outcomes apart: a marker at 0 or too near an end returns
        // without touching the label, while a marker in range that finds no line leaves the bare
        // heading.
        w->LbIzm->setText("unchanged");
        w->SpecMarkerText();
        EXPECT_EQ(w->LbIzm->text(), QString::fromUtf8(c.after));
    }
}

namespace {

// Counts the paints of the readouts and the layout requests of their tab.
class ReadoutEvents : public QObject {
public:
    int paints = 0, layouts = 0;
    bool eventFilter(QObject*, QEvent* e) override
    {
        paints += e->type() == QEvent::Paint;
        layouts += e->type() == QEvent::LayoutRequest;
        return false;
    }
};

void Settle()
{
    for (int round = 0; round < 3; ++round) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

} // namespace

// The readouts are selectable, and a selectable label lays its text out for every new
// text and every size question: a pass gives each label one text, a label whose text
// came out the same is left alone, and no new text asks the tab for a new layout.
TEST_F(Readouts, APassLeavesUnchangedReadoutsAloneAndNeverRelaysTheTab)
{
    w->pcMain->setCurrentWidget(w->tsDebug);
    StartDemo(w, true);
    w->StopEnabledClick(true);
    w->btRunClick(nullptr);
    Settle();
    QLabel* const labels[] = {w->LbStat, w->lbSIG, w->LbIzm, w->LbLink, w->LbMeas};
    ReadoutEvents count;
    w->tsDebug->installEventFilter(&count);
    for (QLabel* label : labels) label->installEventFilter(&count);
    for (int pass = 0; pass < 3; ++pass) {
        w->btRunClick(nullptr);  // idle: every text comes out as before
        Settle();
    }
    EXPECT_EQ(count.paints, 0);
    EXPECT_EQ(count.layouts, 0);

    w->StopEnabledClick(false);  // running: the times change every pass
    w->btRunClick(nullptr);
    Settle();
    EXPECT_GT(count.paints, 0) << "the counter sees the label that changed";
    EXPECT_EQ(count.layouts, 0);

    // A readout that may take its text's size asks for a layout: the counter sees it.
    w->LbLink->setMinimumSize(0, 0);
    w->LbLink->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    w->btRunClick(nullptr);
    Settle();
    EXPECT_GT(count.layouts, 0);
}

// The readouts are selected and copied with the mouse: selectable while the pointer is
// over one, and after it leaves for as long as a selection made there lasts; plain (and
// as cheap as a plain label) otherwise.
TEST_F(Readouts, AReadoutIsSelectableUnderThePointerAndWhileItHoldsASelection)
{
    QLabel* label = w->lbSIG;
    EXPECT_EQ(label->textInteractionFlags(), Qt::NoTextInteraction);
    const QPointF at(2, 2);
    QEnterEvent enter(at, at, label->mapToGlobal(at));
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(label, &enter);
    EXPECT_EQ(label->textInteractionFlags(), Qt::TextSelectableByMouse);
    QCoreApplication::sendEvent(label, &leave);
    EXPECT_EQ(label->textInteractionFlags(), Qt::NoTextInteraction);

    QCoreApplication::sendEvent(label, &enter);
    label->setSelection(0, 6);
    ASSERT_EQ(label->selectedText(), "СИГНАЛ");
    QCoreApplication::sendEvent(label, &leave);
    EXPECT_EQ(label->textInteractionFlags(), Qt::TextSelectableByMouse);
    EXPECT_EQ(label->selectedText(), "СИГНАЛ");
}
