#include "transducers/AfcDatabase.h"

#include <QSet>
#include <algorithm>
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
                           if (name.isEmpty() || name.compare(kInit, Qt::CaseInsensitive) == 0) return true;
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
    QStringList keys{"db"};
    for (int n = 1; n <= asked; ++n) keys << QString("f%1").arg(n) << QString("a%1").arg(n);
    const TIniFile::Values v = ini.ReadValues(key, keys);
    Response r;
    r.Unit = v[0] ? StrToIntDef(*v[0], defaultUnit) : defaultUnit;
    for (size_t n = 0; n < size_t(asked); ++n) {
        const auto& f = v[1 + 2 * n];
        const auto& a = v[2 + 2 * n];
        if (!f || !a) break;
        if (n == size_t(kMaxPoints)) {
            r.Cut = true;
            break;
        }
        r.Points.push_back({*f, *a});
    }
    return r;
}

void WriteTransducer(TIniFile& ini, const Identity& id, const Response* response)
{
    const QString key = Key(id.Type, id.SN);
    ini.BeginBatch();  // one rewrite of the file, byte-identical to the single writes
    ini.WriteString(key, "Type", id.Type);
    ini.WriteString(key, "SN", id.SN);
    ini.WriteString(key, "Date", id.Date);
    ini.WriteString(key, "Comment", id.Comment);
    if (response) {
        ini.WriteInteger(key, "db", response->Unit);
        for (size_t i = 0; i < response->Points.size(); ++i) {
            ini.WriteString(key, QString("f%1").arg(i + 1), response->Points[i].F);
            ini.WriteString(key, QString("a%1").arg(i + 1), response->Points[i].A);
        }
    }
    ini.EndBatch();
}

QString ReadAssignment(const TIniFile& ini, int channel)
{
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
    return std::isfinite(value);
}

bool ReadStoredDate(const QString& text, QDate& date)
{
    QString local = text;
    const QChar sep = formats::DateSeparator();
    for (QChar c : {QChar(','), QChar('-'), QChar('/')}) local.replace(c, sep);
    if (TryStrToDate(local, date)) return true;
    for (const char* format : {"dd.MM.yyyy", "d.M.yyyy", "yyyy-MM-dd"}) {
        const QDate d = QDate::fromString(text.trimmed(), QString::fromLatin1(format));
        if (d.isValid()) {
            date = d;
            return true;
        }
    }
    return false;
}

} // namespace afc
