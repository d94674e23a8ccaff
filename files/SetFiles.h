// A signal set on disk: the main file "<name>.sigs" with the settings, and one channel
// file "<name>_ch<i>.sigs" per channel saved.
//
// Saving over a set is all or nothing. The new channel files are written whole beside
// their places ("<channel file>.new"); then the main file replaces the old one, and that
// rename is the moment the new set exists: it names every channel file that belongs to
// it by size and digest (section [FILES]). Last, the new channel files are renamed into
// their places. A load that finds a channel file that does not match while its ".new"
// does completes that last step; a channel file that matches neither belongs to another
// set. Sets written before the digests existed load as they always did.
//
// May include: wavelib/, platform/, Qt Core.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "wavelib/Engine.h"

class TIniFile;

struct TSetChannel {
    int Index = 0;
    TCompSignal Record;
};

// Saves the set `path` (its extension `ext`): `writeSettings` fills the main file, and
// `before(i)` is called before channel i is written. Returns the files that could not be
// written; when it is not empty the old set on disk is as it was.
QStringList SaveSet(TWaveData& engine, const QString& path, const QString& ext,
                    const std::vector<TSetChannel>& channels,
                    const std::function<bool(TIniFile&)>& writeSettings,
                    const std::function<void(int)>& before);

// Completes the set whose main file holds `mainBytes` (see above) and returns the channel
// files that exist but belong to another set: empty when the set is whole.
QStringList SettleSet(const QString& path, const QString& ext, const QByteArray& mainBytes);

// Where a channel file waits until its main file is in place.
QString PendingName(const QString& channelFile);
// "<size> <digest>" of a file, or an empty text when it cannot be read.
QString FileSignature(const QString& fileName);
