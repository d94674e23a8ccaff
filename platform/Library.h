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
    // Why the last Load failed, in Russian: "файл не найден", "нет прав", "не библиотека",
    // or "нет нужной ей библиотеки" for a library that needs one that is missing.
    QString FailureReason() const;
    // As Load, but every symbol the library needs is bound now: a library that needs
    // what no loaded library provides fails to load, instead of ending the process at
    // its first call into the missing symbol.
    bool LoadAllResolved(const QString& path);

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};
