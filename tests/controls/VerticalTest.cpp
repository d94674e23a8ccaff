// The input-range and spectrum-span buttons and the two switches of the "Шкала-Y" group.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QTest>

#include "platform/GlowEffect.h"
#include "platform/StepButton.h"
#include "tests/controls/Started.h"

namespace {

float Height(const TSignal* s) { return static_cast<float>(s->Rect.Bottom - s->Rect.Top); }

} // namespace

// ScaleV is the volts per division, a quarter of the range: 1 V gives 0.25 and 200 mV gives 0.05.
// The rows build on each other, because a refused press keeps the ScaleV of the row before; the
// two refused rows expect the 0.25 left by the first.
TEST(Vertical, InputRangeStepsAlongItsLadder)
{
    struct Case {
        const char* Before;
        Qt::MouseButton Button;
        const char* After;
        bool Refused;
        double ScaleV;
    };
    WindowFixture w(WithDemoData);
    Start(w);
    for (const Case c : {Case{"800 мВ", Qt::RightButton, "1 В", false, 0.25},
                         Case{"4 В", Qt::RightButton, "4 В", true, 0.25},
                         Case{"200 мВ", Qt::LeftButton, "200 мВ", true, 0.25},
                         Case{"1 В", Qt::RightButton, "2 В", false, 0.5},
                         Case{"20 мВ", Qt::MiddleButton, "200 мВ", false, 0.05},
                         Case{"3 В", Qt::MiddleButton, "2 В", false, 0.5}}) {
        SCOPED_TRACE(std::string(c.Before) + " -> " + c.After);
        w->edYU->setText(QString::fromUtf8(c.Before));
        QTest::mousePress(w->btYU, c.Button);
        EXPECT_EQ(w->geYU->Enabled(), c.Refused);
        EXPECT_DOUBLE_EQ(w->ScaleV[0], c.ScaleV);
        if (c.Refused) {
            EXPECT_EQ(w->edYU->text(), QString::fromUtf8(c.Before));
            continue;
        }
        EXPECT_EQ(w->edYU->text(), QString::fromUtf8(c.After));
        EXPECT_EQ(w->DynY[0], w->edYU->text());
        EXPECT_EQ(w->LastScaleT, w->edYU->text());
        EXPECT_EQ(w->edY->text(), w->edYU->text()) << "time mode shows the range in edY too";
        // Eight divisions over the plot height: the trace spans +-4 ScaleV.
        EXPECT_NEAR(w->SigT[0]->ScaleY * Height(w->SigT[0]), 8 * c.ScaleV, 1e-5);
    }
}

// The second channel takes over the range when the window is running and the scales are common.
// With independent scales, or when stopped, it keeps its own. Each case gets a fresh window, since
// the range step changes state in both channels.
TEST(Vertical, ACommonScaleReachesTheOtherRunningChannelOnly)
{
    struct Case {
        bool Running;
        bool Independent;
        bool Shared;
    };
    for (const Case c : {Case{true, false, true}, Case{true, true, false}, Case{false, false, false}}) {
        SCOPED_TRACE(::testing::Message() << "running " << c.Running << " independent " << c.Independent);
        WindowFixture w(WithDemoData);
        Start(w, true);
        // Start leaves the window running, so one more press of the same button stops it.
        if (!c.Running) w->btConnClick(w->btConn);
        ASSERT_EQ(w->Running(), c.Running);
        w->cbAuScale->setChecked(c.Independent);
        // Channel 2 is given 200 mV, a value unlike the 1 V that the step produces, so that
        // sharing and not sharing can be told apart.
        w->ScaleV[1] = 0.05;
        w->DynY[1] = "200 мВ";
        w->edYU->setText("800 мВ");
        w->btYUMouseDown(w->btYU, Qt::RightButton);
        ASSERT_EQ(w->edYU->text(), "1 В");
        EXPECT_DOUBLE_EQ(w->ScaleV[1], c.Shared ? 0.25 : 0.05);
        EXPECT_EQ(w->DynY[1], c.Shared ? "1 В" : "200 мВ");
        if (c.Shared) {
            EXPECT_NEAR(w->SigT[1]->ScaleY * Height(w->SigT[1]), 2.0, 1e-5);
        }
    }
}

// Left takes 10 off the span and right adds 10, between 60 and 150. Unlike the input range, RangeF
// matches the field even on a refused row: the third row expects 60 although the row before left
// 90.
TEST(Vertical, SpectrumSpanStepsByTenWithinItsLimits)
{
    struct Case {
        const char* Before;
        Qt::MouseButton Button;
        const char* After;
        float Range;
        bool Refused;
    };
    WindowFixture w(WithDemoData);
    Start(w);
    for (const Case c : {Case{"150 дБм", Qt::RightButton, "150 дБм", 150, true},
                         Case{"100 дБм", Qt::LeftButton, "90 дБм", 90, false},
                         Case{"60 дБм", Qt::LeftButton, "60 дБм", 60, true},
                         Case{"140 дБм", Qt::RightButton, "150 дБм", 150, false}}) {
        SCOPED_TRACE(c.Before);
        w->edY->setText(QString::fromUtf8(c.Before));
        w->btYMouseDown(w->btY, c.Button);
        EXPECT_EQ(w->edY->text(), QString::fromUtf8(c.After));
        EXPECT_EQ(w->RangeF[0], c.Range);
        EXPECT_EQ(w->geY->Enabled(), c.Refused);
        if (!c.Refused) {
            EXPECT_EQ(w->DynF[0], w->edY->text());
            EXPECT_EQ(w->LastScaleF, w->edY->text());
            // The scale is the span divided by the plot height in pixels, so a 90 dB span over 300
            // pixels would give 0.3 dB per pixel.
            EXPECT_FLOAT_EQ(w->SigF[0]->ScaleY, c.Range / Height(w->SigF[0]));
        }
    }
}

// While ranging is automatic the range button is disabled. The 20 mV typed meanwhile lies below
// the ladder's lower limit, so re-applying it gives 200 mV, which also shows that the field really
// was processed again.
TEST(Vertical, AutomaticRangingLocksTheRangeButton)
{
    WindowFixture w(WithDemoData);
    Start(w);
    w->cbARU->setChecked(true);
    EXPECT_FALSE(w->btYU->isEnabled());
    w->edYU->setText("20 мВ");
    w->cbARU->setChecked(false);
    EXPECT_TRUE(w->btYU->isEnabled());
    EXPECT_EQ(w->edYU->text(), "200 мВ") << "unticking re-applies the range";
}

// Channels are numbered from 1 on screen and from 0 in the code, so SelKan 1 appears as [2].
// Common scales belong to no single channel, and the titles lose the number again.
TEST(Vertical, IndependentScalesNameTheSelectedChannel)
{
    WindowFixture w(WithDemoData);
    Start(w, true);
    w->cbKan->SetItemIndex(1);
    ASSERT_EQ(w->SelKan, 1);
    w->cbAuScale->setChecked(true);
    EXPECT_EQ(w->gbY->title(), "[2]:Шкала-Y");
    EXPECT_EQ(w->pcTrig->title(), "[2]:Триггер-А");
    EXPECT_EQ(w->edScale->text(), "Шкала канала [2] ");
    EXPECT_FALSE(w->edScale->isHidden());

    w->cbAuScale->setChecked(false);
    EXPECT_EQ(w->gbY->title(), "Шкала-Y");
    EXPECT_EQ(w->pcTrig->title(), "Триггер-А");
    EXPECT_TRUE(w->edScale->isHidden());
}
