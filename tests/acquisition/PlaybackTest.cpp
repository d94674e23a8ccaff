// The user's first minute with the program: «Старт» on the shipped recorded frames,
// a second channel, «Стоп» and «Старт» again — seen on the plot's own pixels.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "acquisition/AutoRange.h"
#include "controls/Ladders.h"
#include "platform/ComboBox.h"
#include "platform/Image.h"
#include "platform/StepButton.h"
#include "platform/Timer.h"
#include "tests/common/WindowFixture.h"

namespace {

// Pixels of one colour inside a record's plot rectangle.
int CountColour(const QImage& image, const TRectI& r, uint32_t argb)
{
    int n = 0;
    for (int y = r.Top; y <= r.Bottom && y < image.height(); ++y)
        for (int x = r.Left; x < r.Right && x < image.width(); ++x)
            if (image.pixel(x, y) == argb) ++n;
    return n;
}

// One tick of the run timer, as the event loop would deliver it.
void Tick(WindowFixture& w)
{
    ASSERT_TRUE(w->tmRun->Enabled());
    w->tmRunTimer();
}

} // namespace

TEST(Playback, StartDrawsBothChannelsStopFreezesStartResumes)
{
    WindowFixture w(WithDemoData);
    QTest::mouseClick(w->btConn, Qt::LeftButton);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("ОСЦИЛЛОГРАФ КВАРТОН DEMO_W5-203/2"));
    EXPECT_EQ(w->btConn->text(), QStringLiteral("Стоп"));
    ASSERT_GE(w->SelKan, 0);

    w->swKan2->setChecked(true);
    Tick(w);
    Tick(w);
    const QImage& plot = w->Im->Bitmap();
    const TRectI r = w->CurSig->Rect;
    EXPECT_GT(CountColour(plot, r, w->KanColor[0]), 100) << "gold trace of channel 1";
    EXPECT_GT(CountColour(plot, r, w->KanColor[1]), 100) << "lawn-green trace of channel 2";
    EXPECT_GT(CountColour(plot, r, w->WaveData->BackColor), r.Right - r.Left)
        << "the plot background round the traces";

    QTest::mouseClick(w->btConn, Qt::LeftButton);
    EXPECT_EQ(w->btConn->text(), QStringLiteral("Старт"));
    EXPECT_FALSE(w->tmRun->Enabled());
    const QImage frozen = plot.copy();
    const int frame = w->DemoFrame;
    w->btRunClick(nullptr);  // a stray pass while stopped acquires and draws nothing
    QTest::qWait(30);
    EXPECT_EQ(w->DemoFrame, frame);
    EXPECT_TRUE(w->Im->Bitmap() == frozen);

    QTest::mouseClick(w->btConn, Qt::LeftButton);
    EXPECT_EQ(w->btConn->text(), QStringLiteral("Стоп"));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("ОСЦИЛЛОГРАФ КВАРТОН DEMO_W5-203/2"));
    Tick(w);
    EXPECT_NE(w->DemoFrame, frame);
    EXPECT_FALSE(w->Im->Bitmap() == frozen);
}

// Every enabled channel shares the range that the selected one settles on: the
// ranging must leave both of them whole, whichever it ranges.
TEST(Playback, AutomaticRangingSettlesWhereBothChannelsAreWhole)
{
    const QStringList ladder = {"200 мВ", "400 мВ", "800 мВ", "1 В", "2 В", "4 В"};
    for (int ch = 0; ch < 2; ++ch)
        for (const QString& start : ladder) {
            SCOPED_TRACE(QString("channel %1 from %2").arg(ch + 1).arg(start).toStdString());
            WindowFixture w(WithDemoData);
            QTest::mouseClick(w->btConn, Qt::LeftButton);
            w->swKan2->setChecked(true);
            w->cbKan->SetItemIndex(ch);
            ASSERT_EQ(w->SelKan, ch);
            w->edYU->setText(start);
            w->btYUMouseDown(w->btYU, Qt::MiddleButton);
            w->cbARU->setChecked(true);
            for (int pass = 0; pass < 4; ++pass) w->btRunClick(nullptr);
            const QString settled = w->edYU->text();
            for (int pass = 0; pass < 20; ++pass) {
                w->btRunClick(nullptr);
                for (int k = 0; k < 2; ++k) {
                    const TSignal& sig = *w->SigT[k];
                    ASSERT_LT(AruPeak(sig.Data, sig.Count), RangeVolts(w->edYU->text()))
                        << "channel " << k + 1 << " clipped at " << w->edYU->text().toStdString();
                }
                ASSERT_EQ(w->edYU->text(), settled) << "the range keeps moving";
            }
            // The range is as sensitive as keeps the channel whole: one step finer clips.
            const TSignal& sig = *w->SigT[ch];
            EXPECT_GT(AruPeak(sig.Data, sig.Count), RangeVolts(settled) / 2.5);
        }
}

// A live pass redraws the whole plot but sends to the screen only what it changed: the
// band the traces move in. Every pixel that changed from one pass to the next lies in it.
TEST(Playback, APassSendsOnlyWhatItChanged)
{
    WindowFixture w(WithDemoData);
    QTest::mouseClick(w->btConn, Qt::LeftButton);
    ASSERT_GE(w->SelKan, 0);
    w->swKan2->setChecked(true);
    for (int i = 0; i < 3; ++i) Tick(w);
    const QImage& plot = w->Im->Bitmap();
    for (int pass = 0; pass < 4; ++pass) {
        const QImage before = plot.copy();
        Tick(w);
        const QRect sent = w->WaveData->LastChanged();
        int changed = 0, stale = 0;
        for (int y = 0; y < plot.height(); ++y)
            for (int x = 0; x < plot.width(); ++x) {
                if (plot.pixel(x, y) == before.pixel(x, y)) continue;
                ++changed;
                if (!sent.contains(x, y)) ++stale;
            }
        EXPECT_GT(changed, 0) << "pass " << pass;
        EXPECT_EQ(stale, 0) << "pass " << pass;
        EXPECT_LT(sent.width() * sent.height(), plot.width() * plot.height() * 3 / 4)
            << "pass " << pass << ": " << sent.x() << "," << sent.y() << " " << sent.width() << "x"
            << sent.height() << " of " << plot.width() << "x" << plot.height();
    }
}
