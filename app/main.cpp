// Program entry: the splash window is the first form, and so the application's main
// form; the main window follows it after about a second.
#include <QApplication>
#include <QStandardPaths>

#include "app/Application.h"
#include "app/MainWindow.h"
#include "app/ProgramDir.h"
#include "app/Splash.h"
#include "platform/Termination.h"

int main(int argc, char** argv)
{
    TApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("w5"));
    SetProgramDir(QCoreApplication::applicationDirPath(),
                  QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation));
    // Asked to end by the session: as if the user closed the window, or the splash.
    OnTermination(&app, [] {
        if (frmOsc)
            frmOsc->close();
        else
            QCoreApplication::quit();
    });
    return app.Run([] {
        FormZ = new TFormZ();
        FormZ->show();
    });
}
