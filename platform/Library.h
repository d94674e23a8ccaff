// Shared libraries loaded at run time by path or name.
#pragma once

#include <QString>
#include <memory>

class TLibrary {
public:
    TLibrary();
    ~TLibrary();                       // unloads
    bool Load(const QString& path);    // false on failure; ErrorText() tells why
    void* Resolve(const char* name) const;
    void Unload();
    bool Loaded() const;
    QString ErrorText() const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};
