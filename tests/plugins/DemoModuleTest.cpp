// DEMO.w5.dll in the main window: discovered, docked, refreshed, switching the spectrum.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <cstring>

#include "demo-module/StateText.h"
#include "platform/ComboBox.h"
#include "platform/Library.h"
#include "tests/plugins/ModuleFolder.h"

namespace {

// The name the tests pick in the module lists; the docked window carries it as its title too.
const QString kDemo = QStringLiteral("Инфо-модуль (демо)");

// Searches all top-level widgets, hidden ones included, so nullptr means that the window does not
// exist, not merely that it is out of sight. The tests rely on this to tell a destroyed window
// from a hidden one.
QWidget* DemoWindow()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == "frmDV") return w;
    return nullptr;
}

// A missing window or label reads as an empty string, so a polling condition can call this before
// there is text.
QString Text(QWidget* window)
{
    auto* label = window ? window->findChild<QLabel*>("Label1") : nullptr;
    return label ? label->text() : QString();
}

// Needs an existing window that has the named button; callers assert the window first.
bool Enabled(QWidget* window, const char* button)
{
    return window->findChild<QPushButton*>(button)->isEnabled();
}

TEST(DemoModule, InfoCreatesNoWindow)
{
    TLibrary lib;
    ASSERT_TRUE(lib.Load(QStringLiteral(W5_DEMO_MODULE))) << lib.ErrorText().toStdString();
    auto exec = reinterpret_cast<TExecProc>(lib.Resolve("Exec"));
    ASSERT_NE(exec, nullptr);
    TModuleInfo info;
    // Filled with non-zero bytes so that the name compares equal only if Exec writes its
    // terminating zero itself.
    std::memset(&info, 'z', sizeof info);
    EXPECT_EQ(exec(exInfo, &info), 1);
    EXPECT_STREQ(info.Name, "\xc8\xed\xf4\xee-\xec\xee\xe4\xf3\xeb\xfc (\xe4\xe5\xec\xee)");
    EXPECT_FLOAT_EQ(info.Version, 0.1f);
    EXPECT_EQ(DemoWindow(), nullptr);
    for (int32_t code : {0, 4, 8, 17}) EXPECT_EQ(exec(code, nullptr), -1);
}

TEST(DemoModule, DocksAndShowsTheStateWhileNotLinked)
{
    ModuleWindow w({}, {"DEMO.w5.dll"});
    ASSERT_TRUE(Choose(w->cb_dllF, kDemo));
    QWidget* dv = DemoWindow();
    ASSERT_NE(dv, nullptr);
    EXPECT_TRUE(dv->isVisible());
    EXPECT_EQ(dv->windowTitle(), kDemo);
    EXPECT_EQ(dv->width(), 343);
    // The window settles beside the main one, 8 pixels past its right edge, only once events run,
    // hence the polling.
    ASSERT_TRUE(WaitFor([&] { return dv->x() == w->x() + w->width() + 8; }, 500));
    EXPECT_EQ(dv->height(), w->height() + 5);
    ASSERT_TRUE(WaitFor([&] { return Text(dv).contains("Нет связи"); }, 1000));
    EXPECT_TRUE(Text(dv).startsWith("ПАРАМЕТРЫ ОСЦИЛЛОГРАФА\nСостояние: Нет связи\n"));
    EXPECT_TRUE(Text(dv).contains("Полоса :FULL\n"));
    EXPECT_TRUE(Text(dv).contains("Развертка :20 мс\n"));
    EXPECT_FALSE(Enabled(dv, "Button1"));
    EXPECT_FALSE(Enabled(dv, "Button2"));

    // The 600 comes back as the height, while the width stays the window's own 343, a value never
    // passed in.
    TModuleBounds b{10, 20, 600, 0};
    w->dllF.Exec(exShow, &b);
    TModuleBounds got{};
    EXPECT_EQ(w->dllF.Exec(exGetBounds, &got), 1);
    EXPECT_EQ(got.Height, 600);
    EXPECT_EQ(got.Width, 343);

    // Choosing item 0 destroys the window before the call returns; dv must not be used from here
    // on.
    w->cb_dllF->SetItemIndex(0);
    EXPECT_EQ(DemoWindow(), nullptr);
}

TEST(DemoModule, FFTOnWhileRunningSwitchesTheMainWindowAndTheNextRefreshShowsIt)
{
    ModuleWindow w({}, {"DEMO.w5.dll"});
    // Starts at item 0 so that the switch to item 2 below is a real change.
    w->cb_Spec->SetItemIndex(0);
    ASSERT_TRUE(Choose(w->cb_dllF, kDemo));
    QWidget* dv = DemoWindow();
    ASSERT_NE(dv, nullptr);
    // Setting the flags notifies nobody; the window reads them at its next refresh, so the buttons
    // are polled.
    w->Connected = true;
    w->Active = true;
    ASSERT_TRUE(WaitFor([&] { return Enabled(dv, "Button2"); }, 1000));
    EXPECT_TRUE(Enabled(dv, "Button1"));
    EXPECT_TRUE(Text(dv).contains("Состояние: СПО старт\n"));
    EXPECT_TRUE(Text(dv).contains("FFT :off\n"));

    QTest::mouseClick(dv->findChild<QPushButton*>("Button2"), Qt::LeftButton);
    // The click changes the list at once, without waiting, while the window's text follows only at
    // a refresh.
    EXPECT_EQ(w->cb_Spec->ItemIndex(), 2);
    EXPECT_EQ(w->cb_Spec->Selected(), "FFT-компьютер");
    ASSERT_TRUE(WaitFor([&] { return Text(dv).contains("FFT :on\n"); }, 1000));

    QTest::mouseClick(dv->findChild<QPushButton*>("Button1"), Qt::LeftButton);
    EXPECT_EQ(w->cb_Spec->ItemIndex(), 0);
    w->Connected = false;
    w->Active = false;
    ASSERT_TRUE(WaitFor([&] { return !Enabled(dv, "Button1"); }, 1000));
}

TEST(DemoModule, ClosingTheMainWindowClosesItsWindow)
{
    ModuleWindow w({}, {"DEMO.w5.dll"});
    ASSERT_TRUE(Choose(w->cb_dllF, kDemo));
    ASSERT_NE(DemoWindow(), nullptr);
    // The wait after closing runs the event loop, giving a timer that outlived the window the
    // chance to fire before the checks.
    w->close();
    QTest::qWait(120);  // past a refresh and a docking tick
    EXPECT_EQ(DemoWindow(), nullptr);
    EXPECT_FALSE(w->dllF.Loaded());
}

TEST(DemoModule, AsATaskModuleItHasNoHostToAsk)
{
    ModuleWindow w({}, {"demo.w5.ex.dll"});
    ASSERT_TRUE(Choose(w->cb_dllexF, kDemo));
    QWidget* dv = DemoWindow();
    ASSERT_NE(dv, nullptr);
    ASSERT_TRUE(WaitFor([&] { return !Text(dv).isEmpty(); }, 1000));
    // An exact match: without a host the text ends after the state line, whereas the docked module
    // lists band and time base even when not linked.
    EXPECT_EQ(Text(dv), "ПАРАМЕТРЫ ОСЦИЛЛОГРАФА\nСостояние: Нет связи\n");
    EXPECT_FALSE(Enabled(dv, "Button2"));
}

TEST(DemoModule, StateTextLinesInOrder)
{
    // Zeroed, so whatever is not set below shows as its blank: channel 2 is off, and the input and
    // scale lines end at the colon.
    TMDEMO r{};
    r.State = 0;
    r.ChannelOn[0] = 1;
    r.MainChannel = 1;
    w5rt_StrSet(&r.BandText, "FULL", 4);
    // The length counts bytes, not letters: the digit, the space and one byte for each of the two
    // Cyrillic letters make 4.
    w5rt_StrSet(&r.TimeText, "2 \xec\xf1", 4);
    r.Spec = 1;
    r.Math = 1;
    EXPECT_EQ(StateText(r), QStringLiteral("ПАРАМЕТРЫ ОСЦИЛЛОГРАФА\nСостояние: СПО стоп\n"
                                           "Каналы :1=on 2=off\nВыбран основной :2\n"
                                           "Полоса :FULL\nРазвертка :2 мс\nВход :\nШкала-Y :\n"
                                           "Шкала-X :\nFFT :on\nОбработка :avg\n"));
    // The record counts channels from 0; the window and this text from 1.
    const struct {
        // Index 3 shows as 4, while -1 shows as a dash rather than as 0.
        int32_t index;
        const char* shown;
    } channels[] = {{0, "1"}, {3, "4"}, {-1, "—"}};
    for (const auto& c : channels) {
        r.MainChannel = c.index;
        EXPECT_TRUE(StateText(r).contains(QStringLiteral("\nВыбран основной :") + QString::fromUtf8(c.shown) + "\n"))
            << c.index;
    }
    // The test set these strings and releases them itself, after the last StateText call that
    // reads the record.
    w5rt_StrRelease(&r.BandText);
    w5rt_StrRelease(&r.TimeText);
}

} // namespace
