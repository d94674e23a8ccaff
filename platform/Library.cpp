/*
 * Keeps one QLibrary per object and runs it through load, resolve and unload. Both load methods
 * unload first, so addresses from Resolve must not be used after the next load, Unload or
 * destruction.
 */
#include "platform/Library.h"

#include <QFileInfo>
#include <QLibrary>
#include <cerrno>
#include <cstring>

struct TLibrary::Impl {
    QLibrary lib;
};

TLibrary::TLibrary() : d(std::make_unique<Impl>()) {}

TLibrary::~TLibrary() { Unload(); }

bool TLibrary::Load(const QString& path)
{
    // Given a new name while loaded, QLibrary would let go of the old library without unloading
    // it.
    Unload();
    d->lib.setFileName(path);
    return d->lib.load();
}

void* TLibrary::Resolve(const char* name) const
{
    // QLibrary::resolve loads the library by itself when needed; the isLoaded test keeps a lookup
    // from doing so.
    if (!name || !d->lib.isLoaded()) return nullptr;
    return reinterpret_cast<void*>(d->lib.resolve(name));
}

void TLibrary::Unload()
{
    if (d->lib.isLoaded()) d->lib.unload();
}

bool TLibrary::Loaded() const { return d->lib.isLoaded(); }

QString TLibrary::ErrorText() const { return d->lib.errorString(); }

QString TLibrary::FailureReason() const
{
    // A name without a folder is searched for by the loader, so only its text can tell;
    // it writes the system's error texts, which strerror gives in the same language.
    const QString path = d->lib.fileName();
    const QString text = ErrorText();
    const auto says = [&](int code) { return text.contains(QString::fromLocal8Bit(std::strerror(code))); };
    if (path.contains('/')) {
        const QFileInfo file(path);
        if (!file.exists()) return QStringLiteral("файл не найден");
        if (!file.isReadable()) return QStringLiteral("нет прав");
        // The file itself exists and is readable here, so "no such file" in the text points at
        // something it needs.
        if (says(ENOENT)) return QStringLiteral("нет нужной ей библиотеки");
        if (says(EACCES)) return QStringLiteral("нет прав");
        return QStringLiteral("не библиотека");
    }
    if (says(ENOENT)) return QStringLiteral("файл не найден");
    if (says(EACCES)) return QStringLiteral("нет прав");
    return QStringLiteral("не библиотека");
}

bool TLibrary::LoadAllResolved(const QString& path)
{
    Unload();
    d->lib.setFileName(path);
    d->lib.setLoadHints(QLibrary::ResolveAllSymbolsHint);
    return d->lib.load();
}
