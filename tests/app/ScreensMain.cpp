// The main of the tests that move a window between screens: the offscreen platform with
// two screens side by side, the right-hand one of two device pixels per widget pixel.
#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include "tests/common/RunTests.h"

int main(int argc, char** argv)
{
    QTemporaryDir dir;
    const QString config = dir.filePath(QStringLiteral("screens.json"));
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly)) return 2;
    file.write(R"({"screens": [
        {"name": "one", "x": 0, "y": 0, "width": 1400, "height": 900, "logicalDpi": 96, "dpr": 1},
        {"name": "two", "x": 1400, "y": 0, "width": 1400, "height": 900, "logicalDpi": 96, "dpr": 2}]})");
    file.close();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(config));
    return RunTests<QApplication>(argc, argv);
}
