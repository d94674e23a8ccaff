// The splash fills its bar, hands over to the main window and stays the main form:
// closing the main window ends the program, and the settings are written on the way out.
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QProgressBar>
#include <QTemporaryDir>
#include <QTimer>

#include "app/Application.h"
#include "app/ProgramDir.h"
#include "app/MainWindow.h"
#include "app/Splash.h"
#include "platform/Timer.h"

namespace {

// A splash in its own program folder, freed with whatever it opened.
struct SplashRun {
    QTemporaryDir Dir;
    SplashRun() { SetProgramDir(Dir.path()); }
    // The body runs before Dir is destroyed, so the folder still exists while the windows go.
    // Deleting a null pointer does nothing, which covers a splash that never opened the main
    // window.
    ~SplashRun()
    {
        delete frmOsc;
        frmOsc = nullptr;
        delete FormZ;
        FormZ = nullptr;
    }
};

} // namespace

TEST(Splash, TicksUntilTheBarIsFullThenShowsTheMainWindow)
{
    struct Pace {
        int Interval;
        int Ticks;
    };
    // Ticks is 1000 divided by the interval, rounded up: 142 ticks of 7 reach only 994 and the
    // 143rd fills the bar; 33 ticks of 30 reach 990 and the 34th passes the end, where the bar
    // stays at 1000.
    for (const Pace p : {Pace{10, 100}, Pace{7, 143}, Pace{30, 34}}) {
        SCOPED_TRACE(p.Interval);
        SplashRun run;
        FormZ = new TFormZ();
        FormZ->show();
        EXPECT_EQ(FormZ->windowTitle(), "СПО W5");
        EXPECT_EQ(FormZ->size(), QSize(627, 432));
        EXPECT_TRUE(FormZ->windowFlags() & Qt::FramelessWindowHint);
        EXPECT_EQ(FormZ->ProgressBar1->maximum(), 1000);
        FormZ->Timer1->SetInterval(p.Interval);
        // The handler is called directly, without an event loop, and stops one tick short to show
        // that nothing opens early.
        for (int k = 1; k < p.Ticks; ++k) FormZ->Timer1Timer();
        EXPECT_EQ(frmOsc, nullptr);
        EXPECT_TRUE(FormZ->Timer1->Enabled());
        FormZ->Timer1Timer();
        ASSERT_NE(frmOsc, nullptr);
        EXPECT_EQ(FormZ->ProgressBar1->value(), 1000);
        EXPECT_FALSE(FormZ->Timer1->Enabled());
        EXPECT_TRUE(frmOsc->isVisible());
        EXPECT_FALSE(FormZ->isVisible());
        EXPECT_EQ(frmOsc->windowTitle(), "ОСЦИЛЛОГРАФ (ДЕМО-версия)");
    }
}

TEST(Splash, DemoLabelIsThirtySixPixelsHighAndFitsItsBox)
{
    SplashRun run;
    FormZ = new TFormZ();
    const QLabel* label = FormZ->Label1;
    EXPECT_EQ(label->font().pixelSize(), 36);
    const QFontMetrics metrics(label->font());
    EXPECT_LE(metrics.horizontalAdvance(label->text()), label->width());
    EXPECT_LE(metrics.height(), label->height());
    EXPECT_LE(label->geometry().right(), FormZ->width());
}

TEST(Splash, ClosingTheMainWindowEndsTheProgramAndWritesTheSettings)
{
    QTemporaryDir dir;
    SetProgramDir(dir.path());
    // Both callbacks are tied to this object, so the 30 second one is dropped when the test ends
    // and cannot write to a dead `stuck`.
    QObject context;
    bool stuck = false;
    QTimer closer;
    // The main window appears only once the splash is done, so the timer looks every 20 ms and
    // closes it when it is visible.
    QObject::connect(&closer, &QTimer::timeout, &context, [] {
        if (frmOsc && frmOsc->isVisible()) frmOsc->close();
    });
    closer.start(20);
    // Ends the loop if closing does not, so a broken shutdown fails the test instead of hanging
    // it.
    QTimer::singleShot(30000, &context, [&stuck] {
        stuck = true;
        QCoreApplication::quit();
    });

    const int rc = TApplication::Instance()->Run([] {
        FormZ = new TFormZ();
        FormZ->show();
    });

    EXPECT_FALSE(stuck);
    EXPECT_EQ(rc, 0);
    // Run must have freed both forms by the time it returns, which is why no SplashRun cleans up
    // here.
    EXPECT_EQ(frmOsc, nullptr);
    EXPECT_EQ(FormZ, nullptr);
    EXPECT_TRUE(QFileInfo(dir.filePath("OSC.ini")).isFile());
}
