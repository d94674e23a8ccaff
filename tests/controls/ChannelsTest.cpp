// The channel switches, the selector, the reference bars and the enabling routines.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QLineEdit>
#include <QSlider>

#include "platform/GlowEffect.h"
#include "platform/StepButton.h"
#include "tests/controls/Started.h"

// Follows the selector through switching on and off. Entries are numbered from 1 and SelKan from
// 0, and SelKan names the channel, not the position in the list.
TEST(Channels, SwitchesKeepTheSelectorInOrderAndTheLastChannelOn)
{
    WindowFixture w(WithDemoData);
    Start(w);
    ASSERT_EQ(Entries(*w->cbKan), QStringList({"1"}));
    EXPECT_FALSE(w->swKan1->isEnabled()) << "the only channel cannot be switched off";

    w->swKan2->setChecked(true);
    EXPECT_EQ(Entries(*w->cbKan), QStringList({"1", "2"}));
    EXPECT_EQ(w->SelKan, 1);
    EXPECT_TRUE(w->swKan1->isEnabled());
    EXPECT_FALSE(w->rtKan2->isHidden());
    EXPECT_TRUE(w->tbRef2->isEnabled());

    // Only "2" is left, at position 0, yet SelKan stays 1. Channel 2 is now the last one on, so
    // its switch is locked in turn.
    w->swKan1->setChecked(false);
    EXPECT_EQ(Entries(*w->cbKan), QStringList({"2"}));
    EXPECT_EQ(w->SelKan, 1);
    EXPECT_EQ(w->KanOn[0], 0);
    EXPECT_FALSE(w->swKan2->isEnabled());
    EXPECT_TRUE(w->rtKan1->isHidden());
    EXPECT_FALSE(w->tbRef1->isEnabled());

    // Emptied so that the check below sees only what this switch sends.
    SentCommands().clear();
    w->swKan1->setChecked(true);  // goes before the greater entry and is selected
    EXPECT_EQ(Entries(*w->cbKan), QStringList({"1", "2"}));
    EXPECT_EQ(w->SelKan, 0);
    EXPECT_EQ(w->cbKan->ItemIndex(), 0);
    EXPECT_TRUE(SentCommands().contains(":CHAN1:STATE ON")) << SentCommands().join('|').toStdString();

    w->swKan2->setChecked(false);  // not the selected one: channel 1 stays
    EXPECT_EQ(w->SelKan, 0);
    w->swKan2->setChecked(true);
    ASSERT_EQ(w->SelKan, 1);
    w->swKan2->setChecked(false);  // the selected one: entry 0 takes over
    EXPECT_EQ(w->SelKan, 0);
    EXPECT_EQ(Entries(*w->cbKan), QStringList({"1"}));
}

// Channel 3 stays selected while its entry moves from position 1 to 0, so the combo's index has to
// be corrected without changing SelKan.
TEST(Channels, TheSelectedChannelKeepsItsEntryWhenOneBeforeItGoes)
{
    WindowFixture w(WithDemoData);
    Start(w);
    w->swKan3->setChecked(true);
    ASSERT_EQ(Entries(*w->cbKan), QStringList({"1", "3"}));
    ASSERT_EQ(w->SelKan, 2);
    w->swKan1->setChecked(false);
    EXPECT_EQ(w->SelKan, 2);
    EXPECT_EQ(w->cbKan->ItemIndex(), 0);
}

TEST(Channels, ACommonScaleMovesOnlyBySelectedChannelsBar)
{
    WindowFixture w(WithDemoData);
    Start(w, true);
    ASSERT_EQ(w->SelKan, 0);
    w->tbRef1->setValue(50);
    // Channel 1 is selected, so moving the bar of channel 2 to 80 is undone and it returns to 50;
    // moving the selected bar takes the other along.
    w->tbRef2->setValue(80);
    EXPECT_EQ(w->tbRef2->value(), 50);
    w->tbRef1->setValue(30);
    EXPECT_EQ(w->tbRef2->value(), 30);

    // Ticking this box ends the coupling, and each bar keeps its own value.
    w->cbAuScale->setChecked(true);
    w->tbRef2->setValue(80);
    EXPECT_EQ(w->tbRef2->value(), 80);
    EXPECT_EQ(w->tbRef1->value(), 30);
}

TEST(Channels, ChangingTheChannelCarriesOrLoadsTheScaleText)
{
    {
        WindowFixture w(WithDemoData);
        Start(w, true);
        w->edYU->setText("400 мВ");
        // A text unlike the shown one, so it is visible whether the change of channel overwrites
        // it or loads it.
        w->DynY[1] = "2 В";
        w->cbKan->SetItemIndex(1);  // running, common scale: the shown text goes along
        EXPECT_EQ(w->SelKan, 1);
        EXPECT_EQ(w->DynY[0], "400 мВ");
        EXPECT_EQ(w->edYU->text(), "400 мВ");
        EXPECT_EQ(w->DynY[1], "400 мВ");
    }
    {
        WindowFixture w(WithDemoData);
        Start(w, true);
        w->btConnClick(w->btConn);  // stop
        w->DynY[1] = "2 В";
        w->cbKan->SetItemIndex(1);  // idle: the channel's own text
        EXPECT_EQ(w->edYU->text(), "2 В");
        // Loading the text also sets the scale that belongs to it: "2 В" gives 0.5.
        EXPECT_DOUBLE_EQ(w->ScaleV[1], 0.5);
    }
}

TEST(Channels, SelectingAChannelInSpectrumModeRestartsTheInstrumentsSweep)
{
    struct Case {
        bool Continuous;
        QStringList Sent;
    };
    // Continuous running is stopped and started again, while a single sweep is simply triggered
    // anew; in both cases the channel is switched on first.
    for (const Case& c : {Case{true, {":CHAN2:STATE ON", ":STOP", ":RUN"}},
                          Case{false, {":CHAN2:STATE ON", ":SING;*OPC?"}}}) {
        SCOPED_TRACE(c.Continuous);
        WindowFixture w(WithDemoData);
        Start(w, true);
        w->cb_Spec->SetItemIndex(2);
        w->cbCont->setChecked(c.Continuous);
        w->edY->setText("120 дБм");
        w->DynF[1] = "70 дБм";
        // Cleared after the setup, so that commands sent by changing the mode or the boxes do not
        // count.
        SentCommands().clear();
        w->cbKan->SetItemIndex(1);
        ASSERT_EQ(w->SelKan, 1);
        // Only the beginning is compared; further commands may follow.
        EXPECT_EQ(SentCommands().mid(0, c.Sent.size()), c.Sent)
            << SentCommands().join('|').toStdString();
        // Running with a common scale: the span shown goes along to the new channel.
        EXPECT_EQ(w->DynF[0], "120 дБм");
        EXPECT_EQ(w->DynF[1], "120 дБм");
    }
}

TEST(Channels, WithNoChannelOnASelectionIsUndoneAndNothingIsSent)
{
    WindowFixture w(WithDemoData);
    Start(w, true);
    // Set directly, past the switches, so the selector still has an entry to choose although no
    // channel is on.
    for (int i = 0; i < kMaxKan; ++i) w->KanOn[i] = 0;
    w->cbKan->SetItemIndex(1);
    EXPECT_EQ(w->cbKan->ItemIndex(), -1);
    EXPECT_EQ(w->SelKan, 0);
    // The list is not cleared in this test, so the check also needs Start to leave it empty.
    EXPECT_TRUE(SentCommands().isEmpty()) << SentCommands().join('|').toStdString();
}

TEST(Channels, AllEnabledKeepsTheChannelsThisBuildLacksLocked)
{
    WindowFixture w(WithDemoData);
    Start(w);
    w->AllEnabledClick(true);
    // The casts give the list one element type, since the widgets are of different classes. swKan1
    // is locked for another reason than the rest: it is the only channel on.
    for (QWidget* off : {static_cast<QWidget*>(w->swKan3), static_cast<QWidget*>(w->swKan4),
                         static_cast<QWidget*>(w->cbACH3), static_cast<QWidget*>(w->cbACH4),
                         static_cast<QWidget*>(w->swKan1)})
        EXPECT_FALSE(off->isEnabled()) << off->objectName().toStdString();
    for (QWidget* on : {static_cast<QWidget*>(w->swKan2), static_cast<QWidget*>(w->tbRef4),
                        static_cast<QWidget*>(w->btYU), static_cast<QWidget*>(w->pcTrig),
                        static_cast<QWidget*>(w->btTime), static_cast<QWidget*>(w->edIPadr)})
        EXPECT_TRUE(on->isEnabled()) << on->objectName().toStdString();

    // The box keeps btYU locked even when everything is being enabled.
    w->cbARU->setChecked(true);
    w->AllEnabledClick(true);
    EXPECT_FALSE(w->btYU->isEnabled());

    w->AllEnabledClick(false);
    for (QWidget* off : {static_cast<QWidget*>(w->btTime), static_cast<QWidget*>(w->btScaleX),
                         static_cast<QWidget*>(w->swKan2), static_cast<QWidget*>(w->cbKan)})
        EXPECT_FALSE(off->isEnabled()) << off->objectName().toStdString();
}

// The argument is true for idle. Running and the start effect follow its opposite, while the stop
// effect and the widgets listed follow it directly.
TEST(Channels, StopEnabledSwitchesBetweenIdleAndRunning)
{
    WindowFixture w(WithDemoData);
    for (const bool idle : {false, true}) {
        SCOPED_TRACE(idle);
        w->StopEnabledClick(idle);
        EXPECT_EQ(w->Running(), !idle);
        EXPECT_EQ(w->btConn_EffectStart->Enabled(), !idle);
        EXPECT_EQ(w->btConn_EffectStop->Enabled(), idle);
        for (QWidget* c : {static_cast<QWidget*>(w->StopEnabled), static_cast<QWidget*>(w->edUSB),
                           static_cast<QWidget*>(w->btSaveSig), static_cast<QWidget*>(w->btOpenSig)})
            EXPECT_EQ(c->isEnabled(), idle) << c->objectName().toStdString();
    }
}

TEST(Channels, TheFirstStartSelectsChannelOne)
{
    WindowFixture w(WithDemoData);
    // Pressed directly rather than through Start, so the state after the very first press is what
    // gets checked.
    w->btConnClick(w->btConn);
    EXPECT_EQ(Entries(*w->cbKan), QStringList({"1"}));
    EXPECT_EQ(w->cbKan->ItemIndex(), 0);
    EXPECT_EQ(w->SelKan, 0);
    EXPECT_EQ(w->KanOn[0], 1);
    // One timer step by hand brings in a frame, which fills channel 1 with 1000 points.
    w->tmRunTimer();
    EXPECT_EQ(w->SigT[0]->Count, 1000);
}
