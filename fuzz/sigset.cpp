// The main file of a signal set or a parameter file, as the load worker reads it: the
// bytes are judged as a settings text and, when they are one, applied to the main
// window built offscreen once per process. A refused text changes nothing; an applied
// one leaves the window in a state it can work in.
#include <QCheckBox>
#include <QLineEdit>

#include "app/MainWindow.h"
#include "app/Settings.h"
#include "controls/Ladders.h"
#include "files/SetFile.h"
#include "fuzz/support/Support.h"
#include "fuzz/support/Window.h"
#include "platform/ComboBox.h"

namespace {

void CheckWorkable(TfrmOsc& f)
{
    fuzz::Check(f.SpecMode == f.cb_Spec->ItemIndex() && f.SpecMode >= 0 && f.SpecMode <= 2,
                "the spectrum mode follows its selector");
    for (int i = 0; i < f.nKan; ++i) fuzz::Check(f.KanOn[i] <= 1, "a channel flag is 0 or 1");
    const double sweep = SweepSeconds(f.edTime->text());
    fuzz::Check(sweep >= kTimeMin && sweep <= kTimeMax, "the sweep time is a step of the ladder",
                f.edTime->text().toUtf8());
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::TheWindow();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    TfrmOsc& form = *fuzz::TheWindow().form;
    const QByteArray bytes = fuzz::Bytes(data, size);
    // What the window holds: nothing but an applied text changes it between inputs.
    static QByteArray held = fuzz::SavedSettings(form);
    if (!IsSettingsText(bytes)) {
        fuzz::Check(fuzz::SavedSettings(form) == held, "a refused file changes nothing");
        return 0;
    }
    LoadSettingsFrom(form, bytes, nullptr, false);
    CheckWorkable(form);
    held = fuzz::SavedSettings(form);
    return 0;
}
