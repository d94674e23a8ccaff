// The user's first minute with the program: «Старт» on the shipped recorded frames,
// a second channel, «Стоп» and «Старт» again — seen on the plot's own pixels.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QPushButton>
#include <QTest>

#include "platform/Image.h"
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
