// The pure arithmetic of the step buttons.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "controls/Ladders.h"
#include "platform/Formats.h"

// The time ladder runs 1-2-5 with three steps to a decade, the range ladder 1-2-4-8 with four,
// both starting from 1e-8 at step 1. Range step 5 is therefore 1e-7, while time step 5 is already
// 2e-7. Step 0 checks that the pattern continues downwards.
TEST(Ladders, StepsOfBothLadders)
{
    struct Case {
        int Step;
        double Time;
        double Range;
    };
    for (const Case c : {Case{1, 1e-8, 1e-8}, Case{2, 2e-8, 2e-8}, Case{3, 5e-8, 4e-8},
                         Case{4, 1e-7, 8e-8}, Case{5, 2e-7, 1e-7}, Case{8, 2e-6, 8e-7},
                         Case{20, 0.02, 8e-4}, Case{30, 50, 0.2},
                         Case{32, 200, 0.8}, Case{33, 500, 1.0}, Case{0, 5e-9, 8e-9}}) {
        SCOPED_TRACE(c.Step);
        // The tolerance is relative, since the values run from nanoseconds to hundreds of seconds
        // and no fixed one would suit both ends.
        EXPECT_NEAR(TimebaseStep(c.Step), c.Time, c.Time * 1e-12);
        EXPECT_NEAR(RangeStep(c.Step), c.Range, c.Range * 1e-12);
    }
}

// The result is the highest step not above the value. 30 µs lies between step 11 (20 µs) and step
// 12 (50 µs) and gives 11; 19.9 ms just misses step 20 and falls back to 19, which is 10 ms.
TEST(Ladders, FindStepSnapsOntoTheStepAtOrBelow)
{
    EXPECT_EQ(FindStep(TimebaseStep, 0.02), 20);
    EXPECT_EQ(FindStep(TimebaseStep, 2e-6), 8);
    EXPECT_EQ(FindStep(TimebaseStep, 30e-6), 11);  // 20 мкс
    EXPECT_EQ(FindStep(TimebaseStep, 0.0199), 19);
    EXPECT_EQ(FindStep(RangeStep, 0.8), 32);
    EXPECT_EQ(FindStep(RangeStep, 4.0), 35);
    EXPECT_EQ(FindStep(RangeStep, 3.0), 34);       // 2 В
    // A value that no step exceeds ends the walk instead of looping.
    EXPECT_GT(FindStep(TimebaseStep, std::numeric_limits<double>::infinity()), 100);
}

// Comma and point are both accepted as the decimal separator. A bare number counts as seconds, an
// empty text gives 0, and a text with no number throws.
TEST(Ladders, UnitTextsToSecondsAndVolts)
{
    struct Case {
        const char* Text;
        double Value;
    };
    for (const Case c : {Case{"20 мс", 0.02}, Case{"500 мкс", 5e-4}, Case{"2,5 мс", 2.5e-3},
                         Case{"2.5 нс", 2.5e-9}, Case{"3 с", 3}, Case{"7", 7}, Case{"", 0}}) {
        SCOPED_TRACE(c.Text);
        EXPECT_NEAR(SweepSeconds(QString::fromUtf8(c.Text)), c.Value, c.Value * 1e-12);
    }
    for (const Case c : {Case{"20 мВ", 0.02}, Case{"800 мВ", 0.8}, Case{"1 В", 1},
                         Case{"3 мкВ", 3e-6}, Case{"2 нВ", 2e-9}, Case{"1 кВ", 1e3},
                         Case{"5 Вольт", 5}}) {
        SCOPED_TRACE(c.Text);
        EXPECT_NEAR(RangeVolts(QString::fromUtf8(c.Text)), c.Value, c.Value * 1e-12);
    }
    EXPECT_THROW(SweepSeconds("abc мс"), EConvertError);
}

// The flag is true for continuous running. On all three sweeps the single-shot interval is ten
// times the continuous one.
TEST(Ladders, RunTimerIntervalFollowsTheSweep)
{
    EXPECT_EQ(RunTimerInterval(0.02, true), 575);
    EXPECT_EQ(RunTimerInterval(0.02, false), 5750);
    EXPECT_EQ(RunTimerInterval(2e-6, true), 25);
    EXPECT_EQ(RunTimerInterval(2e-6, false), 250);
    EXPECT_EQ(RunTimerInterval(1e-3, true), 50);
    EXPECT_EQ(RunTimerInterval(1e-3, false), 500);
}

// The value sought is the position, which follows "на"; the level before it is skipped, even when
// negative. The flag selects frequency units instead of time units. A text without "на" gives 0.
TEST(Ladders, ReadoutXTakesTheNumberAfterNa)
{
    // The sample texts are written with a comma, and the setting outlives the test, hence the
    // reset at the end.
    formats::SetDecimalSeparator(',');
    EXPECT_NEAR(ReadoutX("12,5 мВ на 3,25 мс", false), 3.25e-3, 1e-15);
    EXPECT_NEAR(ReadoutX("1 В на 20 мкс", false), 2e-5, 1e-15);
    EXPECT_NEAR(ReadoutX("0 В на 0 с", false), 0, 1e-15);
    EXPECT_NEAR(ReadoutX("-35,20 на 1,25 кГц", true), 1250, 1e-9);
    EXPECT_NEAR(ReadoutX("-35,20 на 2 МГц", true), 2e6, 1e-6);
    EXPECT_NEAR(ReadoutX("-35,20 на 3 ГГц", true), 3e9, 1e-3);
    EXPECT_EQ(ReadoutX("1234", false), 0);
    formats::ResetToSystem();
}

// The accepted steps are 8 to 20 for time (2 µs to 20 ms) and up to 35 for the range (4 V). A step
// value is calculated and may differ from the decimal limit in its last bits, so the end steps
// must still pass while their neighbours, such as 1 µs and 50 ms, fail.
TEST(Ladders, LimitsAllowForTheLadderProducts)
{
    EXPECT_TRUE(WithinLimits(TimebaseStep(8), kTimeMin, kTimeMax));
    EXPECT_TRUE(WithinLimits(TimebaseStep(20), kTimeMin, kTimeMax));
    EXPECT_FALSE(WithinLimits(TimebaseStep(7), kTimeMin, kTimeMax));
    EXPECT_FALSE(WithinLimits(TimebaseStep(21), kTimeMin, kTimeMax));
    EXPECT_TRUE(WithinLimits(RangeStep(35), kRangeMin, kRangeMax));
    EXPECT_FALSE(WithinLimits(RangeStep(36), kRangeMin, kRangeMax));
    // Comparisons with NaN are false, so it needs a defined result of its own: the lower limit.
    EXPECT_EQ(ClampInto(std::nan(""), kTimeMin, kTimeMax), kTimeMin);
    EXPECT_EQ(ClampInto(1.0, kTimeMin, kTimeMax), kTimeMax);
}
