// The signal sets and parameter files opened or saved last, newest first, kept in
// "OSC.ini" (never in the parameter files that share its layout) and offered on the
// "Прибор" tab and in the context menu of "Загрузить".
#pragma once

#include <QString>
#include <QStringList>

inline constexpr int kMaxRecent = 8;

// `path` in front, an earlier entry of the same file dropped, at most kMaxRecent kept.
QStringList WithRecent(QStringList list, const QString& path);

// Section RECENT, keys File1 .. File8. The INI file is code page 1251: a path that it
// cannot hold unchanged is kept as a "file:" URL, which it can.
QStringList ReadRecentFiles(const QString& iniFile);
void WriteRecentFiles(const QString& iniFile, const QStringList& list);
