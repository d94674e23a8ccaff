/*
 * Derives both global paths from one folder.
 */
#include "app/ProgramDir.h"

#include <QDir>

QString ExeDir;
QString DataDir;

void SetProgramDir(const QString& folder)
{
    ExeDir = QDir(folder).absolutePath();
    // A root such as "/" keeps its own separator.
    if (!ExeDir.endsWith('/')) ExeDir += '/';
    DataDir = ExeDir + "data/";
}
