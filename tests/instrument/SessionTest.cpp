/*
 * Drives a main window through its click handlers and checks the acquisition session: the resource
 * string for the chosen interface, the start button's two states, when a press initialises the
 * instrument again, and what opening a file changes. A test builds its own WindowFixture, so
 * window state does not pass from one test to the next, while FakeDialogs is one shared instance.
 * Within a test the order of presses matters, as btConn acts on the state the press before it
 * left.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <functional>

#include "app/MainWindow.h"
#include "platform/ComboBox.h"
#include "platform/GlowEffect.h"
#include "platform/RadioGroup.h"
#include "platform/StepButton.h"
#include "platform/Timer.h"
#include "tests/common/FakeDialogs.h"
#include "tests/common/WindowFixture.h"

namespace {

const QString kDemoCaption = QStringLiteral("ОСЦИЛЛОГРАФ КВАРТОН DEMO_W5-203/2");

TEST(ResourceString, NamesTheChosenInterface)
{
    WindowFixture w;
    w->edIPadr->setText("10.0.0.7");
    const struct {
        int iface;
        const char* expected;
    } cases[] = {
        {0, "TCPIP::10.0.0.7::INSTR"},
        {1, "USB0::0x0AAD::0x010F::101031::INSTR"},
        {2, "GPIB0::20::INSTR"},
    };
    for (const auto& c : cases) {
        w->rgIface->SetItemIndex(c.iface);
        EXPECT_EQ(w->ResourceString(), QString::fromUtf8(c.expected)) << c.iface;
    }
}

// The demo initialisation always resets the identification, so a changed IdText tells
// whether the last press initialised the instrument.
bool Initialised(WindowFixture& w)
{
    // The marker is planted again on the way out, so a call covers just the presses since the
    // previous call; a second call with no press between gives false.
    const bool done = w->Drv.IdText != "marker";
    w->Drv.IdText = "marker";
    return done;
}

TEST(StartButton, StartsAndStopsTheAcquisition)
{
    WindowFixture w(WithDemoData);
    // Messages left by an earlier test would make the empty-list check at the end fail.
    FakeDialogs::Instance().Reset();

    w->btConnClick(w->btConn);
    EXPECT_EQ(w->windowTitle(), kDemoCaption);
    EXPECT_EQ(w->btConn->text(), "Стоп");
    EXPECT_TRUE(w->Connected);
    EXPECT_TRUE(w->Active);
    EXPECT_TRUE(w->Rescale);
    EXPECT_TRUE(w->btRun->isEnabled());
    EXPECT_TRUE(w->tmRun->Enabled());
    EXPECT_FALSE(w->StopEnabled->isEnabled());
    EXPECT_FALSE(w->btConn_EffectStart->Enabled());
    EXPECT_TRUE(w->btConn_EffectStop->Enabled());

    w->btConnClick(w->btConn);
    EXPECT_EQ(w->btConn->text(), "Старт");
    EXPECT_FALSE(w->Active);
    EXPECT_FALSE(w->btRun->isEnabled());
    EXPECT_FALSE(w->tmRun->Enabled());
    EXPECT_TRUE(w->StopEnabled->isEnabled());
    EXPECT_TRUE(w->cbKan->isEnabled());
    EXPECT_TRUE(w->btScaleX->isEnabled());
    EXPECT_TRUE(w->btConn_EffectStart->Enabled());
    EXPECT_FALSE(w->btConn_EffectStop->Enabled());
    EXPECT_TRUE(FakeDialogs::Instance().Messages().empty());
}

TEST(StartButton, InitialisesAgainOnlyWhenTheSettingsChanged)
{
    WindowFixture w(WithDemoData);
    const struct {
        const char* what;
        // FileInit counts as a change through the caption: it replaces the demo title with the
        // file's, and the next press puts the demo title back.
        std::function<void(TfrmOsc&)> change;
    } changes[] = {
        {"caption", [](TfrmOsc& f) { EXPECT_EQ(f.FileInit("a.sigs"), 1); }},
        {"address", [](TfrmOsc& f) { f.edIPadr->setText("192.168.29.3"); }},
        {"interface", [](TfrmOsc& f) { f.rgIface->SetItemIndex(2); }},
    };
    w->btConnClick(w->btConn);  // start
    EXPECT_TRUE(Initialised(w));
    // A round enters and leaves with the acquisition running, so the rows do not depend on their
    // order. Its four presses give no, no, yes and no for a new initialisation.
    for (const auto& c : changes) {
        SCOPED_TRACE(c.what);
        w->btConnClick(w->btConn);  // stop
        w->btConnClick(w->btConn);  // start
        EXPECT_FALSE(Initialised(w));
        c.change(w.Form());
        w->btConnClick(w->btConn);  // stop, after a new initialisation
        EXPECT_TRUE(Initialised(w));
        EXPECT_EQ(w->windowTitle(), kDemoCaption);
        EXPECT_EQ(w->btConn->text(), "Старт");
        w->btConnClick(w->btConn);  // start
        EXPECT_FALSE(Initialised(w));
    }
}

TEST(FileInit, ShowsTheFileAndEntersTheViewingState)
{
    WindowFixture w(WithDemoData);
    w->btConnClick(w->btConn);
    // The odd value shows that FileInit itself sets Status to 1, rather than leaving what the
    // start put there.
    w->Drv.Status = -5;
    EXPECT_EQ(w->FileInit("/tmp/x.prms"), 1);
    EXPECT_EQ(w->Drv.Status, 1);
    EXPECT_EQ(w->windowTitle(), "ФАЙЛ: /tmp/x.prms");
    EXPECT_FALSE(w->cbAuScale->isEnabled());
    EXPECT_TRUE(w->btScaleX->isEnabled());
    EXPECT_TRUE(w->StopEnabled->isEnabled());
}

TEST(StartButton, AutomaticRangingPlaysOnOverTheShippedFrames)
{
    WindowFixture w(WithDemoData);
    w->DynY[0] = QStringLiteral("4 В");  // channel 1 fills a twentieth of the screen there
    w->cbARU->setChecked(true);
    w->btConnClick(w->btConn);
    ASSERT_EQ(w->edYU->text(), QStringLiteral("4 В"));
    // The passes are called directly, so the test does not wait for tmRun. At 4 V the signal fills
    // a twentieth of the screen, and 4 V / 20 = 200 mV is the range where ranging has to settle.
    for (int pass = 0; pass < 30; ++pass) w->btRunClick(nullptr);
    EXPECT_EQ(w->KanOn[0], 1);
    EXPECT_TRUE(w->Active);
    EXPECT_EQ(w->edYU->text(), QStringLiteral("200 мВ"));
    EXPECT_EQ(w->DemoBuf[0]->Count, 1000);
}

} // namespace
