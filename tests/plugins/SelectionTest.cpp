// Choosing modules in the two selectors, and closing them with the main window.
#include <gtest/gtest.h>

#include <QFile>
#include <QLineEdit>
#include <csignal>
#include <cstdlib>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/ComboBox.h"
#include "plugins/Host.h"
#include "tests/common/FakeDialogs.h"
#include "tests/plugins/ModuleFolder.h"

namespace {

using CallbackOf = THostCallback (*)();

TEST(Selection, ExtendedModuleGetsTheCallbackThenIsShownAndClosedBeforeTheNext)
{
    ModuleWindow w({"alpha.w5.dll", "beta.w5.dll"});
    // Drops the calls made by discovery, so that the exact comparison below sees the selection
    // alone.
    w.log.Clear();
    ASSERT_TRUE(Choose(w->cb_dllF, "Модуль A"));
    EXPECT_EQ(w.log.Lines(), (QStringList{"alpha 7", "alpha 5"}));
    EXPECT_EQ(w->cb_dllFname->ItemIndex(), w->cb_dllF->ItemIndex());
    ASSERT_TRUE(w->dllF.Loaded());
    // The module hands back the pointer it stored on code 7. The lookup needs the library mapped,
    // so it comes before the next selection.
    auto given = reinterpret_cast<CallbackOf>(Exported(w.Path("alpha.w5.dll"), "TestCallback"));
    ASSERT_NE(given, nullptr);
    EXPECT_EQ(given(), &HostCallback);

    w.log.Clear();
    ASSERT_TRUE(Choose(w->cb_dllF, "Beta"));
    // Code 3 closes alpha before beta receives anything, and the old library is unmapped as well.
    EXPECT_EQ(w.log.Lines(), (QStringList{"alpha 3", "beta 7", "beta 5"}));
    EXPECT_FALSE(IsMapped(w.Path("alpha.w5.dll")));

    w.log.Clear();
    w->cb_dllF->SetItemIndex(0);
    EXPECT_EQ(w.log.Lines(), QStringList{"beta 3"});
    EXPECT_FALSE(w->dllF.Loaded());
    EXPECT_FALSE(IsMapped(w.Path("beta.w5.dll")));
}

// The log is cleared after alpha is shown, so a lone "task 5" proves both that no code 7 was sent
// and that alpha was not closed.
TEST(Selection, TaskModuleNeverGetsTheCallbackAndTheSlotsStayApart)
{
    ModuleWindow w({"alpha.w5.dll", "task.w5.ex.dll"});
    ASSERT_TRUE(Choose(w->cb_dllF, "Модуль A"));
    w.log.Clear();
    ASSERT_TRUE(Choose(w->cb_dllexF, "Task"));
    EXPECT_EQ(w.log.Lines(), QStringList{"task 5"});
    EXPECT_TRUE(w->dllF.Loaded());
    EXPECT_TRUE(w->dllexF.Loaded());
}

TEST(Selection, FailedLoadSaysSoAndLeavesTheNameShownAndTheSlotEmpty)
{
    ModuleWindow w({"alpha.w5.dll"});
    // Removed after discovery, so the name is still offered but its library can no longer be
    // loaded.
    ASSERT_TRUE(QFile::remove(w.Path("alpha.w5.dll")));
    FakeDialogs::Instance().Reset();
    ASSERT_TRUE(Choose(w->cb_dllF, "Модуль A"));
    const auto shown = FakeDialogs::Instance().Messages();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].Kind, dialogs::Kind::Confirmation);
    EXPECT_EQ(shown[0].Text, "Ошибка загрузки модуля\n" + w.Path("alpha.w5.dll"));
    EXPECT_EQ(w->cb_dllF->Selected(), "Модуль A");
    EXPECT_FALSE(w->dllF.Loaded());

    FakeDialogs::Instance().Reset();
    w.log.Clear();
    // Leaving a slot whose load failed must neither call Exec nor raise another message.
    w->cb_dllF->SetItemIndex(0);
    EXPECT_TRUE(FakeDialogs::Instance().Messages().empty());
    EXPECT_TRUE(w.log.Lines().isEmpty());
}

TEST(Selection, ClosingTheMainWindowClosesBothAndKeepsThemMapped)
{
    ModuleWindow w({"alpha.w5.dll", "task.w5.ex.dll"});
    ASSERT_TRUE(Choose(w->cb_dllF, "Модуль A"));
    ASSERT_TRUE(Choose(w->cb_dllexF, "Task"));
    w.log.Clear();
    w->FormClose();
    EXPECT_EQ(w.log.Lines(), (QStringList{"alpha 3", "task 3"}));
    EXPECT_FALSE(w->dllF.Loaded());
    EXPECT_FALSE(w->dllexF.Loaded());
    // Unlike a change of selection, closing the window empties the slots but leaves the libraries
    // mapped.
    EXPECT_TRUE(IsMapped(w.Path("alpha.w5.dll")));
    EXPECT_TRUE(IsMapped(w.Path("task.w5.ex.dll")));
}

} // namespace

namespace {

// After its selection a module runs in the program's process: one that crashes or hangs
// when shown takes the process with it, but the settings are on disk by then.
TEST(Selection, AModuleThatCrashesOrHangsWhenShownFindsTheSettingsOnDisk)
{
    // The "fast" style forks without running the test again from its start, so the child goes on
    // with the window and folder built here.
    GTEST_FLAG_SET(death_test_style, "fast");
    for (const char* file : {"crash_show.w5.dll", "hang_show.w5.dll"}) {
        SCOPED_TRACE(file);
        ModuleWindow w({file});
        const QString name = w->cb_dllF->itemText(1);
        w->edIPadr->setText("10.9.8.7");
        // abort() and the alarm both end the child by a signal, which the predicate asks for. A
        // module that returned normally would reach _Exit(0) and fail the test; _Exit also skips
        // destructors, so the child does not delete the folder the parent still reads.
        EXPECT_EXIT(
            {
                ::alarm(2);  // a hung module is ended here, as a user would end it
                Choose(w->cb_dllF, name);
                std::_Exit(0);
            },
            [](int status) { return WIFSIGNALED(status); }, "");
        // The parent never made the selection itself; it looks in the shared folder for what was
        // saved before the child died.
        QFile osc(w.Path("OSC.ini"));
        ASSERT_TRUE(osc.open(QIODevice::ReadOnly));
        EXPECT_TRUE(osc.readAll().contains("IP=10.9.8.7"));
    }
}

} // namespace
