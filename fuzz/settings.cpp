// LoadSettings on an arbitrary OSC.ini, into the main window built offscreen once per
// process. Whatever the file held, what the window then saves must load and save again
// unchanged: a value that drifts on every start is lost data.
#include <QFile>

#include "app/MainWindow.h"
#include "app/Settings.h"
#include "fuzz/support/Support.h"
#include "fuzz/support/Window.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::TheWindow();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::Window& w = fuzz::TheWindow();
    const QString input = w.Path("OSC.ini");
    {
        QFile f(input);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) fuzz::Fail("writing the input");
        f.write(fuzz::Bytes(data, size));
    }
    LoadSettings(*w.form, input, w.form, true);

    const QString saved = w.Path("saved.ini");
    const QByteArray first = fuzz::SavedSettings(*w.form, saved);
    LoadSettings(*w.form, saved, w.form, true);
    const QByteArray second = fuzz::SavedSettings(*w.form, saved);
    if (second != first) fuzz::Fail("settings drift between two starts", first + "---\n" + second);
    return 0;
}
