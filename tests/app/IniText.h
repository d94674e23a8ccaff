// Settings files written and read back as the program sees them (code page 1251).
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>

#include "platform/Cp1251.h"

inline void WriteBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(bytes);
}

inline void WriteIni(const QString& path, const QString& text) { WriteBytes(path, cp1251::FromUnicode(text)); }

// "SECTION/key" for every entry, in file order.
inline QStringList IniKeys(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    QStringList keys;
    QString section;
    for (const QString& raw : cp1251::ToUnicode(f.readAll()).split('\n')) {
        const QString line = raw.trimmed();
        if (line.startsWith('[')) section = line.mid(1, line.size() - 2);
        else if (line.contains('=')) keys << section + "/" + line.left(line.indexOf('=')).trimmed();
    }
    return keys;
}
