// Keeping the modules' windows docked to the right of the main window (tmFMv, 50 ms).
#include <algorithm>

#include "app/MainWindow.h"
#include "plugins/Records.h"

TModuleBounds TfrmOsc::ModuleBounds(bool clampTop) const
{
    return DockBounds(x(), y(), width(), height(), clampTop);
}

void TfrmOsc::tmFMvTimer()
{
    const std::array<int, 4> now{x(), y(), width(), height()};
    if (now == FMvLast) return;
    FMvLast = now;
    if (isMaximized()) {
        // Room for each module beside the maximised window.
        for (TModuleSlot* slot : {&dllF, &dllexF}) {
            if (!slot->Loaded()) continue;
            TModuleBounds b{};
            slot->Exec(exGetBounds, &b);
            // A width beyond the window's own (a faulty module) cannot push it below zero.
            FMvLast[2] = width() - std::clamp(b.Width, 0, width()) - 5;
            resize(FMvLast[2], height());
        }
    }
    if (dllF.Loaded()) {
        TModuleBounds b = ModuleBounds(true);
        dllF.Exec(exShow, &b);
    }
    if (dllexF.Loaded()) {
        TModuleBounds b = ModuleBounds(false);
        dllexF.Exec(exShow, &b);
    }
}
