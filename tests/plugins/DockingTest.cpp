// The follow timer: module windows stay to the right of the main window.
#include <gtest/gtest.h>

#include <QTest>
#include <algorithm>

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
    // The platform may settle the frame a little after the move; the modules follow
    // wherever it ends, the task module above the screen's top edge as well.
    const auto docked = [&w](const char* file, bool clampTop) {
        const TModuleBounds b = Shown(w, file);
        const int top = clampTop ? std::max(w->y(), 0) : w->y();
        return b.Left == w->x() + w->width() + 8 && b.Top == top && b.Height == w->height() + 5;
    };
    ASSERT_TRUE(WaitFor([&] { return docked("alpha.w5.dll", true) && docked("task.w5.ex.dll", false); },
                        500));
    ASSERT_LT(w->y(), 0);
    EXPECT_EQ(Shown(w, "alpha.w5.dll").Top, 0);
    EXPECT_LT(Shown(w, "task.w5.ex.dll").Top, 0);

    w->move(40, 50);
    ASSERT_TRUE(WaitFor([&] { return w->y() > 0 && docked("alpha.w5.dll", true) &&
                                     docked("task.w5.ex.dll", false); }, 500));
}

TEST(Docking, MaximisingNarrowsTheWindowByEachModulesWidthPlusFive)
{
    ModuleWindow w({"alpha.w5.dll", "task.w5.ex.dll"});
    ASSERT_TRUE(Choose(w->cb_dllF, "Модуль A"));
    ASSERT_TRUE(Choose(w->cb_dllexF, "Task"));
    w->tmFMv->stop();
    // The offscreen screen is narrower than the window's minimum plus both modules.
    w->setMinimumSize(0, 0);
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
