/*
 * Keeps one QLibrary for successive loads, so pointers from Resolve must not be used after the
 * next load or Unload.
 */
#include "platform/Library.h"

#include <QLibrary>

struct TLibrary::Impl {
    QLibrary lib;
};

TLibrary::TLibrary() : d(std::make_unique<Impl>()) {}

TLibrary::~TLibrary() { Unload(); }

bool TLibrary::Load(const QString& path)
{
    // The previous library goes first, even if the new one then fails to load.
    Unload();
    d->lib.setFileName(path);
    return d->lib.load();
}

void* TLibrary::Resolve(const char* name) const
{
    // QLibrary::resolve would otherwise try to load the library itself.
    if (!name || !d->lib.isLoaded()) return nullptr;
    return reinterpret_cast<void*>(d->lib.resolve(name));
}

void TLibrary::Unload()
{
    if (d->lib.isLoaded()) d->lib.unload();
}

bool TLibrary::Loaded() const { return d->lib.isLoaded(); }

QString TLibrary::ErrorText() const { return d->lib.errorString(); }

bool TLibrary::LoadAllResolved(const QString& path)
{
    Unload();
    d->lib.setFileName(path);
    // Hints take effect only when set before load().
    d->lib.setLoadHints(QLibrary::ResolveAllSymbolsHint);
    return d->lib.load();
}
