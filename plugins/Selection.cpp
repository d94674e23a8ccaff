// Loading the module chosen in a selector, and closing the modules with the main window.
#include "app/MainWindow.h"
#include "platform/ComboBox.h"
#include "plugins/Host.h"

namespace {

enum class Kind { Extended, Tasks };

void Select(TfrmOsc& f, TComboBox* names, TComboBox* paths, TModuleSlot& slot, Kind kind)
{
    paths->SetItemIndex(names->ItemIndex());
    if (slot.Loaded()) slot.CloseAndUnload();
    if (names->ItemIndex() <= 0) return;
    TModuleBounds bounds = f.ModuleBounds(true);
    const QString path = paths->Selected();
    // From here on the module runs in this process: what the user set is on disk first.
    f.KeepSettings();
    if (!slot.Load(path)) {
        dialogs::ShowConfirmation(QStringLiteral("Ошибка загрузки модуля\n") + path);
        return;
    }
    if (kind == Kind::Extended)
        slot.Exec(exSetCallback, reinterpret_cast<void*>(&HostCallback));
    slot.Exec(exShow, &bounds);
}

} // namespace

void TfrmOsc::cb_dllFChange() { Select(*this, cb_dllF, cb_dllFname, dllF, Kind::Extended); }

void TfrmOsc::cb_dllexFChange() { Select(*this, cb_dllexF, cb_dllexFname, dllexF, Kind::Tasks); }

void TfrmOsc::CloseModules()
{
    // Empty slots are skipped, so a second call does nothing more.
    for (TModuleSlot* slot : {&dllF, &dllexF})
        if (slot->Loaded()) slot->CloseAndKeep();
}
