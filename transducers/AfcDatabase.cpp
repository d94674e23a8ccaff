/*
 * Stores transducer identities and their frequency responses in an INI file, one section per
 * transducer, with the channel assignments in a section of their own. ReadResponse takes a bounded
 * number of points, and ReadStoredRest gathers what that leaves behind: points past the bound and
 * foreign keys. A caller that rewrites a response passes this rest to WriteTransducer, which
 * writes it after the new points. Numbers and dates stay text until ReadStoredNumber or
 * ReadStoredDate converts them.
 */
#include "transducers/AfcDatabase.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <tuple>
#include <cmath>

#include "app/ProgramDir.h"
#include "platform/Formats.h"
#include "platform/IniFile.h"

namespace afc {

QString FilePath() { return ConfigDir + kFileName; }

QString Key(const QString& type, const QString& serial) { return type + '_' + serial; }

Listing ListTransducers(const TIniFile& ini, bool identities)
{
    static const QStringList kIdentityKeys{"Type", "SN", "Date", "Comment"};
    Listing listing;
    ini.ForEachSection(identities ? kIdentityKeys : QStringList(),
                       [&](const QString& name, const TIniFile::Values& v) {
                           // The section of channel assignments shares the file but is no
                           // transducer, so it neither appears in the list nor counts towards the
                           // bound.
                           if (name.isEmpty() || name.compare(kInit, Qt::CaseInsensitive) == 0) return true;
                           // Cut is set only when one more transducer turns up, so a list of
                           // exactly kMaxTransducers is complete.
                           if (listing.Keys.size() == kMaxTransducers) {
                               listing.Cut = true;
                               return false;
                           }
                           listing.Keys << name;
                           if (identities)
                               listing.Identities.push_back({v[0].value_or(QString()), v[1].value_or(QString()),
                                                             v[2].value_or(QString()), v[3].value_or(QString())});
                           return true;
                       });
    return listing;
}

Response ReadResponse(const TIniFile& ini, const QString& key, int defaultUnit)
{
    // "db", then f1, a1, f2, a2, ... up to one point past the bound. A section holds no
    // more points than half its keys, and every key asked for costs, so no more are asked.
    const int asked = std::min(kMaxPoints + 1, int(ini.ReadSection(key).size()) / 2);
    // A section with four identity keys, "db" and three points has 11 keys, so five pairs are
    // asked for and the loop below stops at the missing fourth.
    QStringList keys{"db"};
    for (int n = 1; n <= asked; ++n) keys << QString("f%1").arg(n) << QString("a%1").arg(n);
    const TIniFile::Values v = ini.ReadValues(key, keys);
    Response r;
    // The default unit serves both for a missing "db" and for one that is not an integer.
    r.Unit = v[0] ? StrToIntDef(*v[0], defaultUnit) : defaultUnit;
    for (size_t n = 0; n < size_t(asked); ++n) {
        const auto& f = v[1 + 2 * n];
        const auto& a = v[2 + 2 * n];
        // The first incomplete pair ends the response; points after a gap are not read.
        if (!f || !a) break;
        // The extra pair is asked for only to learn that more exist, and it is not stored.
        if (n == size_t(kMaxPoints)) {
            r.Cut = true;
            break;
        }
        r.Points.push_back({*f, *a});
    }
    return r;
}

namespace {

const QStringList kOwnKeys{"Type", "SN", "Date", "Comment", "db"};

// The number n of a point key "f" n or "a" n; 0 for any other key.
int PointNumber(const QString& key)
{
    if (key.size() < 2 || !QString("fa").contains(key[0], Qt::CaseInsensitive)) return 0;
    bool ok = false;
    const int n = key.mid(1).toInt(&ok);
    // The number must be written in its plain form: "f01" or "f+1" gives 0 and counts as a foreign
    // key.
    return ok && n > 0 && key.mid(1) == QString::number(n) ? n : 0;
}

} // namespace

StoredRest ReadStoredRest(const TIniFile& ini, const QString& key)
{
    const QStringList names = ini.ReadSection(key);
    const TIniFile::Values values = ini.ReadValues(key, names);
    // Names are folded so that "F1" in the file is found as "f1".
    QHash<QString, QString> byName;
    for (int i = 0; i < names.size(); ++i) byName.insert(names[i].toCaseFolded(), values[size_t(i)].value_or(QString()));
    int run = 0;  // the points a reader takes: up to the first incomplete pair
    while (byName.contains(QString("f%1").arg(run + 1)) && byName.contains(QString("a%1").arg(run + 1))) ++run;
    StoredRest rest;
    // Only a run longer than kMaxPoints leaves points here; shorter responses give none.
    for (int n = kMaxPoints + 1; n <= run; ++n)
        rest.Points.push_back({byName.value(QString("f%1").arg(n)), byName.value(QString("a%1").arg(n))});
    for (int i = 0; i < names.size(); ++i) {
        const QString& name = names[i];
        const int n = PointNumber(name);
        // With points 1 to 3 complete and 4 missing, the run is 3: f5 and a5 are then kept as
        // foreign keys, while f1 to f3 are not.
        const bool own = n > 0 ? n <= run : kOwnKeys.contains(name, Qt::CaseInsensitive);
        // a key line with no name, or one that starts like a section, cannot be written
        const bool writable = !name.isEmpty() && !name.startsWith('[');
        if (!own && writable) rest.Keys.emplace_back(name, values[size_t(i)].value_or(QString()));
    }
    return rest;
}

void WriteTransducer(TIniFile& ini, const Identity& id, const Response* response, const StoredRest& rest)
{
    std::vector<std::pair<QString, QString>> entries{
        {"Type", id.Type}, {"SN", id.SN}, {"Date", id.Date}, {"Comment", id.Comment}};
    // Without a response only the four identity entries are written and the rest is ignored. The
    // section comes from id, so a changed type or serial number writes to a different section and
    // does not touch the former one here.
    if (response) {
        entries.emplace_back("db", QString::number(response->Unit));
        std::vector<PointText> points = response->Points;
        // The kept points are renumbered to follow the new ones directly, because a gap would end
        // the response for a reader.
        points.insert(points.end(), rest.Points.begin(), rest.Points.end());
        for (size_t i = 0; i < points.size(); ++i) {
            entries.emplace_back(QString("f%1").arg(i + 1), points[i].F);
            entries.emplace_back(QString("a%1").arg(i + 1), points[i].A);
        }
        // A kept f5 is dropped when six points are now written, since it would come after the new
        // f5 and repeat its key.
        for (const auto& [name, value] : rest.Keys)
            if (PointNumber(name) == 0 || size_t(PointNumber(name)) > points.size()) entries.emplace_back(name, value);
    }
    // The callback hands over one entry per call in the order built above, and returns false when
    // none are left.
    size_t next = 0;
    // one rewrite of the file, byte-identical to a write per key
    ini.WriteStrings(Key(id.Type, id.SN), [&](QString& name, QString& value) {
        if (next == entries.size()) return false;
        std::tie(name, value) = entries[next++];
        return true;
    });
}

QString ReadAssignment(const TIniFile& ini, int channel)
{
    // A channel with no entry reads as kNone.
    return ini.ReadString(kInit, QString::number(channel), kNone);
}

void WriteAssignment(TIniFile& ini, int channel, const QString& key)
{
    ini.WriteString(kInit, QString::number(channel), key);
}

bool ReadStoredNumber(const QString& text, double& value)
{
    try {
        value = TextToFloat(text, 0);
    } catch (const EConvertError&) {
        return false;
    }
    // A number that is not finite has already been put into value, so the caller may use it only
    // on true.
    return std::isfinite(value);
}

bool ReadStoredDate(const QString& text, QDate& date)
{
    QString local = text;
    const QChar sep = formats::DateSeparator();
    // The usual separators are turned into the local one so that dates saved under other settings
    // can still be read.
    for (QChar c : {QChar(','), QChar('-'), QChar('/')}) local.replace(c, sep);
    if (TryStrToDate(local, date)) return true;
    for (const char* format : {"dd.MM.yyyy", "d.M.yyyy", "yyyy-MM-dd"}) {
        // The fixed formats are tried on the original text, since the replacement above may have
        // changed the dashes that "yyyy-MM-dd" needs.
        const QDate d = QDate::fromString(text.trimmed(), QString::fromLatin1(format));
        if (d.isValid()) {
            date = d;
            return true;
        }
    }
    return false;
}

} // namespace afc
