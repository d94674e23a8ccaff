// One loaded plug-in module: its library and its Exec. Empty until Load succeeds.
//
// May include: plugins/w5plugin.h, platform/ and Qt Core.
#pragma once

#include <QString>
#include <memory>

#include "plugins/w5plugin.h"

class TLibrary;

class TModuleSlot {
public:
    TModuleSlot();
    ~TModuleSlot();  // unloads a module still held (after closing its window)
    TModuleSlot(const TModuleSlot&) = delete;
    TModuleSlot& operator=(const TModuleSlot&) = delete;

    // Loads `path` and looks up its Exec; on failure the slot stays empty.
    bool Load(const QString& path);
    bool Loaded() const { return exec_ != nullptr; }
    // Calls the module's Exec; -1 when the slot is empty or the module threw.
    int32_t Exec(int32_t code, void* arg) const;
    // exClose, then unloads the library and empties the slot.
    void CloseAndUnload();
    // exClose, then empties the slot and leaves the library loaded for the process's life.
    void CloseAndKeep();

private:
    std::unique_ptr<TLibrary> lib_;
    TExecProc exec_ = nullptr;
};

// Calls a module's Exec so that nothing it throws reaches the host: -1 then.
int32_t CallExec(TExecProc exec, int32_t code, void* arg);
