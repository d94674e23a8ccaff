// The main window of the targets that need one: built offscreen once per process in a
// program folder of its own, and the settings it saves read back as bytes.
#pragma once

#include <QFile>
#include <QTemporaryDir>

#include "app/MainWindow.h"
#include "app/ProgramDir.h"
#include "app/Settings.h"
#include "fuzz/support/Support.h"

namespace fuzz {

struct Window {
    QTemporaryDir dir;
    TfrmOsc* form = nullptr;
    QString Path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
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

// What the window saves into `path` now.
inline QByteArray SavedSettings(TfrmOsc& form, const QString& path)
{
    QFile::remove(path);
    SaveSettings(form, path, &form);
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace fuzz
