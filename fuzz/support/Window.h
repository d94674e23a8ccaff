// The main window of the targets that need one: built offscreen once per process in a
// program folder of its own, and the settings it saves as bytes.
#pragma once

#include <QTemporaryDir>

#include "app/MainWindow.h"
#include "app/ProgramDir.h"
#include "app/Settings.h"
#include "fuzz/support/Support.h"

namespace fuzz {

struct Window {
    QTemporaryDir dir;
    TfrmOsc* form = nullptr;
};

inline Window& TheWindow()
{
    static Window* w = [] {
        EnsureApplication();
        auto* made = new Window;  // lives as long as the process
        SetProgramDir(made->dir.path());
        made->form = new TfrmOsc;
        frmOsc = made->form;
        made->form->show();
        return made;
    }();
    return *w;
}

// What the window would save now into a new settings file. Computed in memory, as the
// program's own save computes it, because a file written whole is flushed to disk and
// that flush would take most of each run.
inline QByteArray SavedSettings(TfrmOsc& form) { return SettingsText(form, QByteArray(), &form); }

} // namespace fuzz
