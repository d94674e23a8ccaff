// Program entry: the splash window is the first form, and so the application's main
// form; the main window follows it after about a second.
#include <QApplication>
#include <QStandardPaths>

#include "app/Application.h"
#include "app/ProgramDir.h"
#include "app/Splash.h"

int main(int argc, char** argv)
{
    TApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("w5"));
    SetProgramDir(QCoreApplication::applicationDirPath(),
                  QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation));
    return app.Run([] {
        FormZ = new TFormZ();
        FormZ->show();
    });
}
