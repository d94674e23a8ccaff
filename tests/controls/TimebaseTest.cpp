// The timebase and horizontal-scale buttons, pressed with the mouse on the real window.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>

#include "controls/Ladders.h"
#include "platform/Formats.h"
#include "platform/GlowEffect.h"
#include "platform/StepButton.h"
#include "platform/Timer.h"
#include "tests/controls/Started.h"

// Left goes one step down, right one step up, and middle snaps onto the ladder: 30 µs becomes 20,
// and a right press from there gives 50. Texts outside the limits are first brought inside, so 1 s
// snaps to 20 ms. A refused press lights the glow and changes neither the text, the pace nor
// Rescale.
TEST(Timebase, StepsAlongTheLadderAndRefusesBeyondItsLimits)
{
    struct Case {
        const char* Before;
        Qt::MouseButton Button;
        const char* After;
        bool Refused;
    };
    WindowFixture w(WithDemoData);
    Start(w);
    for (const Case c : {Case{"20 мс", Qt::LeftButton, "10 мс", false},
                         Case{"20 мс", Qt::RightButton, "20 мс", true},
                         Case{"2 мкс", Qt::LeftButton, "2 мкс", true},
                         Case{"2 мкс", Qt::MiddleButton, "2 мкс", false},
                         Case{"30 мкс", Qt::MiddleButton, "20 мкс", false},
                         Case{"30 мкс", Qt::RightButton, "50 мкс", false},
                         Case{"1 с", Qt::MiddleButton, "20 мс", false},
                         Case{"5 ns", Qt::LeftButton, "10 мс", false}}) {
        SCOPED_TRACE(std::string(c.Before) + " -> " + c.After);
        w->edTime->setText(QString::fromUtf8(c.Before));
        // Lowered for each row, so that a refused press can be seen to leave it so.
        w->Rescale = false;
        const int interval = w->tmRun->Interval();
        QTest::mousePress(w->btTime, c.Button);
        EXPECT_EQ(w->edTime->text(), QString::fromUtf8(c.After));
        EXPECT_EQ(w->geTime->Enabled(), c.Refused);
        if (c.Refused) {
            EXPECT_FALSE(w->Rescale);
            EXPECT_EQ(w->tmRun->Interval(), interval);
        }
    }
    EXPECT_TRUE(SentCommands().isEmpty()) << "no link: the timebase is not sent";
}

// The middle button applies the text in the field without stepping, so the pace can be checked for
// a chosen sweep. 20 ms gives 575 ms in continuous running and 5750 ms for single shots; 1 ms
// gives 500 ms for single shots.
TEST(Timebase, RunTimerPaceFollowsTheSweepAndTheRunMode)
{
    WindowFixture w(WithDemoData);
    Start(w);
    w->edTime->setText("20 мс");
    w->cbCont->setChecked(true);
    w->btTimeMouseDown(w->btTime, Qt::MiddleButton);
    EXPECT_EQ(w->tmRun->Interval(), 575);
    EXPECT_TRUE(w->tmRun->Enabled());
    // The interval is the sweep's measurement pace: a coarse timer fires up to 5 % early.
    EXPECT_EQ(w->tmRun->timerType(), Qt::PreciseTimer);
    EXPECT_EQ(w->LbSpec->text(), "ПАРАМЕТРЫ:\nTime=20 мс\n");

    w->cbCont->setChecked(false);
    w->btTimeMouseDown(w->btTime, Qt::MiddleButton);
    EXPECT_EQ(w->tmRun->Interval(), 5750);

    w->edTime->setText("1 мс");
    w->btTimeMouseDown(w->btTime, Qt::MiddleButton);
    EXPECT_EQ(w->tmRun->Interval(), 500);
}

// The fields follow from the record: 1000 samples at 50 kHz last 20 ms, one sample takes 20 µs,
// and with the whole record visible the screen also spans 20 ms. At 1 MHz the same count gives 1
// ms and 1 µs.
TEST(Timebase, ScaleFieldsShowRecordPointAndScreen)
{
    struct Case {
        const char* Sweep;
        float Rate;
        const char* Record;
        const char* Point;
        const char* Screen;
    };
    WindowFixture w(WithDemoData);
    Start(w);
    for (const Case c : {Case{"20 мс", 50000.0f, "20 мс", "20 мкс", "20 мc"},
                         Case{"1 мс", 1e6f, "1 мс", "1 мкс", "1 мc"}}) {
        SCOPED_TRACE(c.Sweep);
        w->edTime->setText(QString::fromUtf8(c.Sweep));
        w->btTimeMouseDown(w->btTime, Qt::MiddleButton);
        ASSERT_EQ(w->CurSig->Count, 1000);
        ASSERT_FLOAT_EQ(w->CurSig->SampleRate, c.Rate);
        const int first = w->CurSig->FirstSample;
        const float scale = w->CurSig->ScaleX;
        // Emptied first, because the press below changes nothing in the view and old texts would
        // otherwise pass for new ones.
        for (QLineEdit* field : {w->edScaleX, w->edSX, w->edSS}) field->clear();

        QTest::mousePress(w->btScaleX, Qt::RightButton);  // the whole record is visible already
        EXPECT_EQ(w->CurSig->FirstSample, first);
        EXPECT_FLOAT_EQ(w->CurSig->ScaleX, scale);
        EXPECT_EQ(w->edScaleX->text(), QString::fromUtf8(c.Record));
        EXPECT_EQ(w->edSX->text(), QString::fromUtf8(c.Point));
        EXPECT_EQ(w->edSS->text(), QString::fromUtf8(c.Screen));
        // The screen field's unit ends in a Latin "c", while the other two fields use the Cyrillic
        // letter. The two look alike but do not compare equal, so the expected texts have to keep
        // the difference.
        EXPECT_TRUE(w->edSS->text().endsWith(QLatin1Char('c')));
    }

    w->edTime->setText("20 мс");
    w->btTimeMouseDown(w->btTime, Qt::MiddleButton);
    QTest::mousePress(w->btScaleX, Qt::RightButton);
    const float scale = w->CurSig->ScaleX;
    QTest::mousePress(w->btScaleX, Qt::LeftButton);
    // Half the samples per column shows half the record, so the screen field drops from 20 ms to
    // about 10 while the record field stays at 20.
    EXPECT_FLOAT_EQ(w->CurSig->ScaleX, scale / 2);
    EXPECT_EQ(w->edScaleX->text(), "20 мс");
    const TNumberUnit screen = SplitNumberUnit(w->edSS->text());
    // The unit comes back with its leading space, which is part of the comparison.
    EXPECT_EQ(screen.Unit, " мc");
    EXPECT_NEAR(TextToFloat(screen.Number, 0), 10.0, 0.05);

    // With half the record visible the bar has somewhere to go, and its far end must move the
    // first sample off 0.
    w->SB->setValue(w->SB->maximum());
    EXPECT_GT(w->CurSig->FirstSample, 0) << "the scroll bar moves the view";
}
