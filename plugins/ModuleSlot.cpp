#include "plugins/ModuleSlot.h"

#include <vector>

#include "platform/Library.h"

int32_t CallExec(TExecProc exec, int32_t code, void* arg)
{
    if (!exec) return -1;
    try {
        return exec(code, arg);
    } catch (...) {
        return -1;
    }
}

TModuleSlot::TModuleSlot() = default;

TModuleSlot::~TModuleSlot()
{
    if (Loaded()) CloseAndUnload();
}

bool TModuleSlot::Load(const QString& path)
{
    auto lib = std::make_unique<TLibrary>();
    if (!lib->LoadAllResolved(path)) return false;
    auto exec = reinterpret_cast<TExecProc>(lib->Resolve("Exec"));
    if (!exec) return false;  // the library unloads with `lib`
    lib_ = std::move(lib);
    exec_ = exec;
    return true;
}

int32_t TModuleSlot::Exec(int32_t code, void* arg) const { return CallExec(exec_, code, arg); }

void TModuleSlot::CloseAndUnload()
{
    Exec(exClose, nullptr);
    exec_ = nullptr;
    lib_.reset();
}

void TModuleSlot::CloseAndKeep()
{
    Exec(exClose, nullptr);
    exec_ = nullptr;
    // The program is ending: the module's code stays mapped until the process ends, so
    // that nothing still queued for its closed window can run into unmapped code.
    // Held on purpose until the process ends (never unloaded at exit either).
    static auto* kept = new std::vector<TLibrary*>;
    kept->push_back(lib_.release());
}
