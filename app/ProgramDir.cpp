#include "app/ProgramDir.h"

#include <QDir>
#include <QFileInfo>

#include "transducers/AfcDatabase.h"

QString ExeDir;
QString DataDir;
QString ConfigDir;

namespace {

QString WithSeparator(const QString& folder)
{
    QString dir = QDir(folder).absolutePath();
    if (!dir.endsWith('/')) dir += '/';
    return dir;
}

// The transducers the user edits start from the installed sample. QFile::copy writes a
// temporary file and renames it, so a failed copy leaves no half a database.
void SeedDatabase(const QString& configDir)
{
    const QString mine = configDir + afc::kFileName;
    const QString sample = ExeDir + afc::kFileName;
    if (!QFileInfo::exists(mine) && QFileInfo(sample).isFile() && QFile::copy(sample, mine))
        QFile::setPermissions(mine, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                                        QFile::ReadOther);
}

} // namespace

void SetProgramDir(const QString& folder, const QString& userConfig)
{
    ExeDir = WithSeparator(folder);
    DataDir = ExeDir + "data/";
    ConfigDir = ExeDir;
    if (QFileInfo(ExeDir).isWritable() || userConfig.isEmpty() || !QDir().mkpath(userConfig)) return;
    ConfigDir = WithSeparator(userConfig);
    SeedDatabase(ConfigDir);
}
