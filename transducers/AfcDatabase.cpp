#include "transducers/AfcDatabase.h"

#include <QSet>
#include <cmath>

#include "app/ProgramDir.h"
#include "platform/Formats.h"
#include "platform/IniFile.h"

namespace afc {

QString FilePath() { return ConfigDir + kFileName; }

QString Key(const QString& type, const QString& serial) { return type + '_' + serial; }

QStringList ListTransducers(const TIniFile& ini)
{
    QStringList keys;
    QSet<QString> seen{kInit.toCaseFolded()};
    for (const QString& name : ini.ReadSections()) {
        const QString folded = name.toCaseFolded();
        if (name.isEmpty() || seen.contains(folded)) continue;
        seen.insert(folded);
        keys << name;
    }
    return keys;
}

Identity ReadIdentity(const TIniFile& ini, const QString& key)
{
    return {ini.ReadString(key, "Type", QString()), ini.ReadString(key, "SN", QString()),
            ini.ReadString(key, "Date", QString()), ini.ReadString(key, "Comment", QString())};
}

Response ReadResponse(const TIniFile& ini, const QString& key, int defaultUnit)
{
    Response r;
    r.Unit = ini.ReadInteger(key, "db", defaultUnit);
    for (int n = 1; n <= kMaxPoints; ++n) {
        const QString f = QString("f%1").arg(n), a = QString("a%1").arg(n);
        if (!ini.ValueExists(key, f) || !ini.ValueExists(key, a)) break;
        r.Points.push_back({ini.ReadString(key, f, QString()), ini.ReadString(key, a, QString())});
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

} // namespace afc
