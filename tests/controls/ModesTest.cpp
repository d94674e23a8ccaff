// The band, spectrum-mode, math, continuous-run and interface selectors.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>

#include "platform/RadioGroup.h"
#include "platform/StepButton.h"
#include "platform/Timer.h"
#include "tests/controls/Started.h"

// On the demo data, entry 1 does not stick: the selector moves on to entry 2, and the mode
// follows. Going back to entry 0 restores the trigger group and hides the span button.
TEST(Modes, ChoosingTheInstrumentSpectrumGivesTheComputers)
{
    WindowFixture w(WithDemoData);
    Start(w);
    // Both flags are lowered first, so that finding them raised shows that the mode change did it.
    w->MathReset = w->Rescale = false;
    w->cb_Spec->SetItemIndex(1);
    EXPECT_EQ(w->cb_Spec->ItemIndex(), 2);
    EXPECT_EQ(w->SpecMode, 2);
    EXPECT_FALSE(w->btY->isHidden());
    EXPECT_FALSE(w->pcTrig->isEnabled());
    EXPECT_TRUE(w->MathReset);
    EXPECT_TRUE(w->Rescale);
    EXPECT_EQ(w->edY->text(), w->LastScaleF);
    w->cb_Spec->SetItemIndex(0);
    EXPECT_EQ(w->SpecMode, 0);
    EXPECT_TRUE(w->btY->isHidden());
    EXPECT_TRUE(w->pcTrig->isEnabled());
    EXPECT_FALSE(SentCommands().join(' ').contains("CALC")) << "nothing from mode 2";
}

// Mode 1 is written directly into the window while the selector stands on 2. Leaving it must send
// the OFF command, and with channel 2 selected that command names MATH2.
TEST(Modes, LeavingTheInstrumentSpectrumSwitchesItOff)
{
    WindowFixture w(WithDemoData);
    Start(w, true);
    w->cbKan->SetItemIndex(1);
    w->cb_Spec->SetItemIndex(2);
    w->SpecMode = 1;  // as restored from a settings file
    SentCommands().clear();
    w->cb_Spec->SetItemIndex(0);
    EXPECT_TRUE(SentCommands().contains(":CALCulate:MATH2:STATE OFF")) << SentCommands().join('|').toStdString();
}

// The field has two sources. With common scales, the last text used in the mode wins, and the
// channel's own text serves when there is none; with independent scales, the channel's text wins.
// Changing DynF to 90 while the last text is still 120 tells the two apart.
TEST(Modes, ScaleFieldOfTheNewModeFromTheLastTextOrTheChannels)
{
    WindowFixture w(WithDemoData);
    Start(w);
    w->DynF[0] = "120 дБм";
    w->LastScaleF.clear();
    w->cb_Spec->SetItemIndex(2);
    EXPECT_EQ(w->edY->text(), "120 дБм");
    w->cb_Spec->SetItemIndex(0);
    w->DynF[0] = "90 дБм";
    w->cb_Spec->SetItemIndex(2);
    EXPECT_EQ(w->edY->text(), "120 дБм") << "the last text of the mode";
    w->cb_Spec->SetItemIndex(0);
    w->cbAuScale->setChecked(true);
    w->cb_Spec->SetItemIndex(2);
    EXPECT_EQ(w->edY->text(), "90 дБм") << "independent scales: the channel's own";
}

TEST(Modes, BandNamesChannelOneWhicheverIsSelected)
{
    WindowFixture w(WithDemoData);
    Start(w, true);
    w->cbKan->SetItemIndex(1);
    SentCommands().clear();
    w->MathReset = false;
    w->cbBand->SetItemIndex(3);
    // Channel 2 is selected, yet the command names channel 1. Comparing the whole list also shows
    // that nothing else was sent.
    EXPECT_EQ(SentCommands(), QStringList{":CHAN1:BAND B20"});
    EXPECT_TRUE(w->MathReset);
}

TEST(Modes, OnlyAnotherMathEntryRestartsTheMath)
{
    WindowFixture w(WithDemoData);
    Start(w);
    w->cbMath->SetItemIndex(1);
    EXPECT_EQ(w->MathMode, 1);
    w->MathReset = false;
    // The handler is called directly with the entry unchanged, so it has to notice by itself that
    // MathMode already matches.
    w->cbMathChange();  // the same entry once more
    EXPECT_FALSE(w->MathReset);
    w->cbMath->SetItemIndex(3);
    EXPECT_TRUE(w->MathReset);
    EXPECT_EQ(w->MathMode, 3);
}

// A sweep of 20 ms gives 575 ms between passes in continuous running and 5750 ms for single shots.
// The switch also sends the matching command, SING or RUN.
TEST(Modes, SingleShotsPaceTheTimerAndAskTheInstrument)
{
    WindowFixture w(WithDemoData);
    Start(w);
    w->edTime->setText("20 мс");
    w->cbCont->setChecked(false);
    EXPECT_EQ(w->tmRun->Interval(), 5750);
    EXPECT_TRUE(SentCommands().contains(":SING;*OPC?"));
    w->cbCont->setChecked(true);
    EXPECT_EQ(w->tmRun->Interval(), 575);
    EXPECT_TRUE(SentCommands().contains(":RUN;*OPC?"));
}

// Entry 0 shows the IP field, 1 the USB field and 2 the GPIB field. The window is not started
// here. isHidden reads each field's own state, so the result does not depend on whether its
// parents are on screen.
TEST(Modes, InterfaceShowsOnlyItsAddressField)
{
    WindowFixture w;
    for (int k : {0, 2, 1}) {
        w->rgIface->SetItemIndex(k);
        EXPECT_EQ(!w->edIPadr->isHidden(), k == 0);
        EXPECT_EQ(!w->edUSB->isHidden(), k == 1);
        EXPECT_EQ(!w->edGPIB->isHidden(), k == 2);
    }
}
