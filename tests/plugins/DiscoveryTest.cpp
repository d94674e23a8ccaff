// What the main window offers from the modules found next to it.
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include "platform/ComboBox.h"
#include "tests/common/FakeDialogs.h"
#include "tests/plugins/ModuleFolder.h"

namespace {

// 63 characters, one fewer than the 64 that the unterminated name of nonul.w5.dll gives below;
// both must come through uncut.
const QString kLong = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-";

// "Нет" stands at index 0 even when nothing was found, so index 0 means no module in either
// selector.
TEST(Discovery, AFolderWithoutModulesOffersNone)
{
    ModuleWindow w({});
    EXPECT_EQ(Items(w->cb_dllF), QStringList{"Нет"});
    EXPECT_EQ(Items(w->cb_dllexF), QStringList{"Нет"});
    EXPECT_EQ(w->cb_dllF->ItemIndex(), 0);
    EXPECT_FALSE(w->cb_dllFname->isVisible());
    EXPECT_FALSE(w->cb_dllexFname->isVisible());
}

TEST(Discovery, OffersByMaskAndVersionAndLeavesTheBrokenOut)
{
    ModuleWindow w({"alpha.w5.dll", "beta.w5.dll", "task.w5.ex.dll", "version1.w5.dll", "nan.w5.dll",
                    "noexec.w5.dll", "nonul.w5.dll", "long.w5.dll", "throwing.w5.dll",
                    "unresolved.w5.dll"},
                   {}, [](const QString& dir) {
                       // The name fits the mask but the content is no library. `dir` is joined
                       // without a separator, so it has to end in one.
                       QFile junk(dir + "junk.w5.dll");
                       junk.open(QIODevice::WriteOnly);
                       junk.write("not a library");
                       QDir(dir).mkdir("folder.w5.dll");
                   });
    QStringList extended = Items(w->cb_dllF);
    ASSERT_FALSE(extended.isEmpty());
    EXPECT_EQ(extended.takeFirst(), "Нет");
    // Compared as a set, so the order of the found modules is left open; only "Нет" has a fixed
    // place.
    EXPECT_EQ(QSet<QString>(extended.begin(), extended.end()),
              (QSet<QString>{"Модуль A", "Beta", kLong, QString(64, 'N')}));
    EXPECT_EQ(Items(w->cb_dllexF), (QStringList{"Нет", "Task"}));

    // The path lists go in lock-step with the names.
    ASSERT_EQ(w->cb_dllFname->count(), w->cb_dllF->count());
    // An index found among the names is used on the paths, so a list out of step would give
    // another module's path.
    EXPECT_EQ(w->cb_dllFname->itemText(w->cb_dllF->findText("Beta")), w.Path("beta.w5.dll"));
    EXPECT_EQ(Items(w->cb_dllexFname), (QStringList{"Нет", w.Path("task.w5.ex.dll")}));

    // Each module was asked once for its identity, and nothing else; and let go again.
    QStringList calls = w.log.Lines();
    // version1 and nan were asked but are not offered: their answer ruled them out. TestModule.c
    // logs before anything else, so no line from unresolved means its Exec never ran.
    calls.sort();
    EXPECT_EQ(calls, (QStringList{"alpha 1", "beta 1", "long 1", "nan 1", "nonul 1", "task 1",
                                  "version1 1"}));
    for (const char* m : {"alpha.w5.dll", "task.w5.ex.dll", "version1.w5.dll", "noexec.w5.dll",
                          "unresolved.w5.dll"})
        EXPECT_FALSE(IsMapped(w.Path(m))) << m;
}

} // namespace

namespace {

TEST(Discovery, AModuleThatCrashesOrHangsIsLeftOutAndNamedOnceTheWindowIsShown)
{
    QElapsedTimer clock;
    clock.start();
    // Discovery runs while the window is constructed, so the clock starts before it.
    ModuleWindow w({"alpha.w5.dll", "crash_info.w5.dll", "hang_info.w5.dll", "crash_show.w5.dll"});
    EXPECT_LT(clock.elapsed(), 30000) << "the hung module was waited for without end";
    EXPECT_EQ(Items(w->cb_dllF), (QStringList{"Нет", "Модуль A", "crash show"}));
    ASSERT_TRUE(WaitFor([] { return !FakeDialogs::Instance().Messages().empty(); }));
    // A predicate that is never true uses up the whole 100 ms, giving a second message time to
    // appear; one message must name both modules.
    WaitFor([] { return false; }, 100);
    const auto shown = FakeDialogs::Instance().Messages();
    ASSERT_EQ(shown.size(), 1u);
    const QString text = shown[0].Text;
    EXPECT_TRUE(text.contains("crash_info.w5.dll: аварийно завершился")) << text.toStdString();
    EXPECT_TRUE(text.contains("hang_info.w5.dll: не ответил на запрос сведений за 2 с")) << text.toStdString();
    EXPECT_FALSE(text.contains("alpha")) << text.toStdString();
}

} // namespace
