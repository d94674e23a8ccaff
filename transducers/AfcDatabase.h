// The transducer database AFC.ini: one section per probe or sensor, named by its key
// (type + "_" + serial number), and the section "INIT" with the channel assignment.
//
// Folder transducers/: the database, the editor window TfrmACH, its response plot and
// the main window's side (channel selectors, correction curves). May include app/,
// platform/ and Qt; nothing outside the window's folders includes it.
//
// Every access goes through TIniFile one key at a time, so each write reaches the file
// at once. The readers take a TIniFile, which may be one held in memory.
#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <vector>

class TIniFile;

namespace afc {

inline const QString kFileName = QStringLiteral("AFC.ini");
inline const QString kInit = QStringLiteral("INIT");
inline const QString kNone = QStringLiteral("Нет");
inline constexpr int kChannels = 4;
// A response longer than this is no measured response, and no laboratory keeps more
// transducers than this: the readers stop there, so that a large or damaged file cannot
// keep them busy for minutes. What lies past the bounds stays in the file: a save
// carries it over (StoredRest).
inline constexpr int kMaxPoints = 4096;
inline constexpr int kMaxTransducers = 1000;

enum Unit { kNoUnit = -1, kDecibel = 0, kMillivolt = 1 };

// The database next to the program.
QString FilePath();
QString Key(const QString& type, const QString& serial);

struct Identity {
    QString Type, SN, Date, Comment;
};
struct PointText {
    QString F, A;  // kilohertz and level, as stored
};
struct Response {
    int Unit = kNoUnit;
    std::vector<PointText> Points;
    bool Cut = false;  // the file holds more than kMaxPoints points
};
struct Listing {
    QStringList Keys;
    std::vector<Identity> Identities;  // one per key
    bool Cut = false;                  // the file holds more than kMaxTransducers
};

// The first kMaxTransducers section names in file order, "INIT", empty names and
// repeats left out, with their identities when `identities` is set. One pass over the
// file, so its cost follows the file's size.
Listing ListTransducers(const TIniFile& ini, bool identities);
// "db" (or `defaultUnit`), then points 1, 2, ... while both "f" n and "a" n exist, at
// most kMaxPoints of them.
Response ReadResponse(const TIniFile& ini, const QString& key, int defaultUnit);
// What a transducer's section holds besides what the editor shows: the points past
// kMaxPoints, and every key that is neither identity, unit nor a point of the run
// (an unknown key, or a point after a gap), with its name as stored.
struct StoredRest {
    std::vector<PointText> Points;
    std::vector<std::pair<QString, QString>> Keys;
};
StoredRest ReadStoredRest(const TIniFile& ini, const QString& key);
// Writes the identity into the section of its key, and the response when given, with
// `rest` after it: its points numbered on from the response's, then its keys, except
// those that the points now written supersede.
void WriteTransducer(TIniFile& ini, const Identity& id, const Response* response,
                     const StoredRest& rest = {});
// "INIT" key "1" .. "4"; a missing key reads as "Нет".
QString ReadAssignment(const TIniFile& ini, int channel);
void WriteAssignment(TIniFile& ini, int channel, const QString& key);

// A stored number: empty text is 0, "." or "," as the decimal separator. False for a
// text that is no finite number.
bool ReadStoredNumber(const QString& text, double& value);
// A date as the editor writes it under any locale: the locale's short date format (with
// ",", "-" or "/" read as its separator), "dd.MM.yyyy" or "yyyy-MM-dd".
bool ReadStoredDate(const QString& text, QDate& date);

} // namespace afc
