// The follow timer: module windows stay to the right of the main window.
#include <gtest/gtest.h>

#include <QTest>

#include "platform/ComboBox.h"
#include "platform/Timer.h"
#include "tests/plugins/ModuleFolder.h"

namespace {

using ShownOf = TModuleBounds (*)();

TModuleBounds Shown(const ModuleWindow& w, const char* file)
{
    auto shown = reinterpret_cast<ShownOf>(Exported(w.Path(file), "TestShown"));
    return shown ? shown() : TModuleBounds{-1, -1, -1, -1};
}

TEST(Docking, MovingTheMainWindowMovesTheModulesWithinATick)
{
    ModuleWindow w({"alpha.w5.dll", "task.w5.ex.dll"});
    ASSERT_TRUE(Choose(w->cb_dllF, "Модуль A"));
    ASSERT_TRUE(Choose(w->cb_dllexF, "Task"));
    w->move(120, -30);
    QTest::qWait(1);  // the platform may settle the frame a little
    const int top = w->y();
    ASSERT_LT(top, 0);
    const int left = w->x() + w->width() + 8;
    ASSERT_TRUE(WaitFor([&] { return Shown(w, "alpha.w5.dll").Left == left; }, 500));
    TModuleBounds a = Shown(w, "alpha.w5.dll");
    EXPECT_EQ(a.Top, 0);
    EXPECT_EQ(a.Height, w->height() + 5);
    ASSERT_TRUE(WaitFor([&] { return Shown(w, "task.w5.ex.dll").Left == left; }, 500));
    EXPECT_EQ(Shown(w, "task.w5.ex.dll").Top, top);

    w->move(40, 50);
    ASSERT_TRUE(WaitFor([&] { return Shown(w, "alpha.w5.dll").Top == 50; }, 500));
    EXPECT_EQ(Shown(w, "alpha.w5.dll").Left, 40 + w->width() + 8);
}

TEST(Docking, MaximisingNarrowsTheWindowByEachModulesWidthPlusFive)
{
    ModuleWindow w({"alpha.w5.dll", "task.w5.ex.dll"});
    ASSERT_TRUE(Choose(w->cb_dllF, "Модуль A"));
    ASSERT_TRUE(Choose(w->cb_dllexF, "Task"));
    w->tmFMv->stop();
    w->showMaximized();
    ASSERT_TRUE(WaitFor([&] { return w->isMaximized(); }, 500));
    QTest::qWait(1);
    const int full = w->width();
    w->tmFMv->start();
    // alpha reports a width of 200, task 150.
    ASSERT_TRUE(WaitFor([&] { return w->width() == full - 205 - 155; }, 500)) << w->width();
    EXPECT_EQ(Shown(w, "alpha.w5.dll").Left, w->x() + w->width() + 8);
    // The narrowed window counts as seen: it is not narrowed again.
    QTest::qWait(150);
    EXPECT_EQ(w->width(), full - 205 - 155);
}

} // namespace
