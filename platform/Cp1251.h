// Code page 1251, the 8-bit encoding of every text that leaves the program:
// INI files, the unit text of signal files, the plug-in records.
#pragma once

#include <QByteArray>
#include <QString>

namespace cp1251 {

// Characters that code page 1251 cannot hold become '?'.
QByteArray FromUnicode(const QString& text);
QString ToUnicode(const QByteArray& bytes);
// A NUL-terminated text of at most maxLen bytes (the terminator, if any, ends it early).
QString ToUnicode(const char* bytes, int maxLen);

} // namespace cp1251
