// LoadSettings on an arbitrary OSC.ini, into the main window built offscreen once per
// process. Whatever the file held, what the window then saves must load and save again
// unchanged: a value that drifts on every start is lost data.
#include <QFile>
#include <QTemporaryDir>

#include "app/MainWindow.h"
#include "app/ProgramDir.h"
#include "app/Settings.h"
#include "fuzz/support/Support.h"

namespace {

struct Window {
    QTemporaryDir dir;
    TfrmOsc* form = nullptr;
    QString Path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
};

Window& TheWindow()
{
    static Window* w = [] {
        fuzz::EnsureApplication();
        auto* made = new Window;  // lives as long as the process
        SetProgramDir(made->dir.path());
        made->form = new TfrmOsc;
        frmOsc = made->form;
        made->form->show();
        return made;
    }();
    return *w;
}

QByteArray SavedBy(TfrmOsc& form, const QString& path)
{
    QFile::remove(path);
    SaveSettings(form, path, &form);
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    TheWindow();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Window& w = TheWindow();
    const QString input = w.Path("OSC.ini");
    {
        QFile f(input);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) fuzz::Fail("writing the input");
        f.write(fuzz::Bytes(data, size));
    }
    LoadSettings(*w.form, input, w.form, true);

    const QString saved = w.Path("saved.ini");
    const QByteArray first = SavedBy(*w.form, saved);
    LoadSettings(*w.form, saved, w.form, true);
    const QByteArray second = SavedBy(*w.form, saved);
    if (second != first) fuzz::Fail("settings drift between two starts", first + "---\n" + second);
    return 0;
}
