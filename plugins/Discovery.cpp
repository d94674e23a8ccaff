// Discovery of the modules next to the program.
#include <QDir>

#include "app/MainWindow.h"
#include "app/ProgramDir.h"
#include "platform/ComboBox.h"
#include "platform/Library.h"
#include "plugins/Host.h"
#include "plugins/Records.h"

namespace {

// The masks do not overlap: x.w5.ex.dll ends in .ex.dll and so fails the first, and x.w5.dll fails
// the second.
const QString kExtendedMask = QStringLiteral("*.w5.dll");
const QString kTasksMask = QStringLiteral("*.w5.ex.dll");

// The library is local, so the module is unloaded again on each way out; its reply survives
// because the buffer belongs to the caller.
std::optional<QString> AskIdentity(const QString& path, TModuleInfo& buffer)
{
    TLibrary lib;
    if (!lib.LoadAllResolved(path)) return std::nullopt;
    auto exec = reinterpret_cast<TExecProc>(lib.Resolve("Exec"));
    if (!exec) return std::nullopt;
    CallExec(exec, exInfo, &buffer);
    return OfferedName(buffer);
}

// Both selectors grow in step, so one index finds a module's name in the first and its path in the
// second; Select relies on this.
void Offer(const std::vector<TFoundModule>& found, TComboBox* names, TComboBox* paths)
{
    for (const TFoundModule& m : found) {
        names->addItem(m.Name);
        paths->addItem(m.Path);
    }
}

} // namespace

std::vector<TFoundModule> FindModules(const QString& folder, const QString& mask, TModuleInfo& buffer)
{
    // Every kind of entry, as the masks are matched on the platform the modules come from:
    // without regard to case.
    QDir dir(folder, mask, QDir::Unsorted,
             QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    dir.setNameFilters({mask});
    std::vector<TFoundModule> found;
    for (const QString& entry : dir.entryList()) {
        // entryList gives bare names, so the folder goes in front and must end with its separator.
        const QString path = folder + entry;
        if (auto name = AskIdentity(path, buffer)) found.push_back({*name, path});
    }
    return found;
}

void TfrmOsc::DiscoverModules()
{
    TModuleInfo buffer{};
    Offer(FindModules(ExeDir, kExtendedMask, buffer), cb_dllF, cb_dllFname);
    Offer(FindModules(ExeDir, kTasksMask, buffer), cb_dllexF, cb_dllexFname);
}
