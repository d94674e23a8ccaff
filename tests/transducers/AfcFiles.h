// AFC.ini files for the tests, in the code page and line endings the program writes.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <memory>

#include "platform/Cp1251.h"
#include "platform/Formats.h"
#include "platform/IniFile.h"

inline QByteArray AfcBytes(const QString& text)
{
    QString crlf = text;
    crlf.replace("\n", "\r\n");
    return cp1251::FromUnicode(crlf);
}

inline void WriteAfc(const QString& path, const QString& text)
{
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(AfcBytes(text));
}

inline QByteArray FileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline std::unique_ptr<TIniFile> MemoryAfc(const QString& text) { return TIniFile::FromBytes(AfcBytes(text)); }

// The locale the cases are written for: "." decimals, dates as 14.03.2026.
struct DotLocale {
    explicit DotLocale(QChar decimal = '.')
    {
        formats::SetDecimalSeparator(decimal);
        formats::SetDateSeparator('.');
        formats::SetShortDateFormat("dd/MM/yyyy");
    }
    ~DotLocale() { formats::ResetToSystem(); }
};

// Two probes: one in decibels with two points, one in millivolts with one point.
inline const QString kTwoProbes = QStringLiteral(
    "[INIT]\n1=Нет\n2=Нет\n3=Нет\n4=Нет\n\n"
    "[ДП-10_1]\nType=ДП-10\nSN=1\nDate=14.03.2026\nComment=пробник\ndb=0\n"
    "f1=1\na1=-3\nf2=3\na2=-1\n\n"
    "[ТТ_7]\nType=ТТ\nSN=7\nDate=01.02.2025\nComment=датчик\ndb=1\nf1=1\na1=10\n");
