// An arbitrary OSC.ini applied as the program starts with it, into the main window built
// offscreen once per process. Whatever the file held, what the window then saves must
// load and save again unchanged: a value that drifts on every start is lost data.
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
    TfrmOsc& form = *fuzz::TheWindow().form;
    LoadSettingsFrom(form, fuzz::Bytes(data, size), &form, true);
    const QByteArray first = fuzz::SavedSettings(form);
    LoadSettingsFrom(form, first, &form, true);
    const QByteArray second = fuzz::SavedSettings(form);
    if (second != first) fuzz::Fail("settings drift between two starts", first + "---\n" + second);
    return 0;
}
