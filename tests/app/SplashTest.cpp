// The splash fills its bar, hands over to the main window and stays the main form:
// closing the main window ends the program, and the settings are written on the way out.
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QFontMetrics>
#include <QLabel>
#include <QProgressBar>
#include <QTemporaryDir>
#include <QTimer>

#include "app/Application.h"
#include "app/ProgramDir.h"
#include "app/MainWindow.h"
#include "app/Splash.h"
#include "platform/IniFile.h"
#include "platform/Timer.h"
#include "tests/common/FakeDialogs.h"
#include "transducers/Editor.h"

namespace {

// A splash in its own program folder, freed with whatever it opened.
struct SplashRun {
    // As a member it outlives the destructor's body, so the folder still exists while the windows
    // are deleted there and can take the settings written at that moment.
    QTemporaryDir Dir;
    SplashRun() { SetProgramDir(Dir.path()); }
    ~SplashRun()
    {
        // Deleting a null pointer does nothing, so this also serves tests that never open the main
        // window. The globals are reset because the next run expects frmOsc to be null until its
        // bar is full.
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
    // Ticks is 1000 divided by the interval, rounded up: 7 ms needs 143 ticks, as 142 give only
    // 994. The bar still ends at exactly 1000 although 143 x 7 is 1001.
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
        // Calls the handler directly instead of waiting, one call short of the full bar, so that
        // the next single call has to bring the change.
        for (int k = 1; k < p.Ticks; ++k) FormZ->Timer1Timer();
        EXPECT_EQ(frmOsc, nullptr);
        EXPECT_TRUE(FormZ->Timer1->Enabled());
        FormZ->Timer1Timer();
        ASSERT_NE(frmOsc, nullptr);
        EXPECT_EQ(FormZ->ProgressBar1->value(), 1000);
        EXPECT_FALSE(FormZ->Timer1->Enabled());
        EXPECT_TRUE(frmOsc->isVisible());
        // The splash is only hidden, not deleted: FormZ is still used after the main window has
        // opened.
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
    // Measured with the font actually in use, so a substitute font with wider letters would be
    // caught here.
    EXPECT_LE(metrics.horizontalAdvance(label->text()), label->width());
    EXPECT_LE(metrics.height(), label->height());
    EXPECT_LE(label->geometry().right(), FormZ->width());
}

TEST(Splash, ClosingTheMainWindowEndsTheProgramAndWritesTheSettings)
{
    // A bare folder instead of SplashRun, because here the program itself has to free both windows
    // and null their pointers.
    QTemporaryDir dir;
    SetProgramDir(dir.path());
    QObject context;
    bool stuck = false;
    QTimer closer;
    // Polls every 20 ms, since the main window appears only after the splash has filled its bar;
    // until then the tick does nothing.
    QObject::connect(&closer, &QTimer::timeout, &context, [] {
        if (frmOsc && frmOsc->isVisible()) frmOsc->close();
    });
    closer.start(20);
    // Keeps a program that does not end from hanging the test run: after 30 seconds the loop is
    // stopped and the flag makes the test fail.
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
    EXPECT_EQ(frmOsc, nullptr);
    EXPECT_EQ(FormZ, nullptr);
    EXPECT_TRUE(QFileInfo(dir.filePath("OSC.ini")).isFile());
}

// The main window is closed with the editor open: the program ends unless the user stays.
TEST(Splash, ClosingTheMainWindowWithTheEditorOpenEndsTheProgramUnlessTheUserStays)
{
    // With nothing unsaved no question comes and key 1 keeps \"x\". Discard ends the program
    // without writing the assignment. Stay refuses the first close, and Save on the second one
    // writes \"a_1\", hence two questions.
    const struct {
        QByteArray afc;
        bool assign;  // an unsaved assignment in the editor
        std::vector<dialogs::SaveChoice> answers;
        int questions;
        const char* init1;  // "INIT" key 1 afterwards
    } cases[] = {
        {QByteArray("[\x01 \xff]\r\n[_]\r\nType= \r\n[INIT]\r\n1=x\r\n"), false, {}, 0, "x"},
        {QByteArray("[a_1]\r\nType=a\r\nSN=1\r\n"), true, {dialogs::SaveChoice::Discard}, 1, ""},
        {QByteArray("[a_1]\r\nType=a\r\nSN=1\r\n"), true, {dialogs::SaveChoice::Stay, dialogs::SaveChoice::Save}, 2, "a_1"},
    };
    for (const auto& c : cases) {
        QTemporaryDir dir;
        SetProgramDir(dir.path());
        QFile f(dir.filePath("AFC.ini"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.afc);
        f.close();
        FakeDialogs::Instance().Reset();
        FakeDialogs::Instance().AnswerSaveQuestions({});
        for (dialogs::SaveChoice a : c.answers) FakeDialogs::Instance().AnswerSaveQuestions({a});
        QObject context;
        int closes = 0;
        bool stayed = false, stuck = false;
        QTimer closer;
        // Works in steps over several ticks: the first one that finds the main window visible
        // opens the editor, and later ones close the main window, again and again until it is
        // gone.
        QObject::connect(&closer, &QTimer::timeout, &context, [&] {
            if (!frmOsc || !frmOsc->isVisible()) return;
            if (!frmACH) {
                frmOsc->btACH->click();
                // The editor must exist as soon as the click returns, because its pointer is used
                // at once.
                if (c.assign) frmACH->btACH[0]->click();
                return;
            }
            // Looks at the result of the previous close one tick later: an editor still visible
            // then means the user's answer kept the program running.
            if (closes > 0) stayed = stayed || (frmACH && frmACH->isVisible());
            ++closes;
            frmOsc->close();
        });
        closer.start(20);
        QTimer::singleShot(30000, &context, [&stuck] {
            stuck = true;
            QCoreApplication::quit();
        });
        const int rc = TApplication::Instance()->Run([] {
            FormZ = new TFormZ();
            FormZ->show();
        });
        EXPECT_FALSE(stuck) << "the program ended";
        EXPECT_EQ(rc, 0);
        EXPECT_EQ(frmOsc, nullptr);
        EXPECT_EQ(frmACH, nullptr);
        EXPECT_EQ(FakeDialogs::Instance().Questions().size(), c.questions);
        // Only the case with two answers begins with Stay, so only there may the windows be seen
        // after a close.
        EXPECT_EQ(stayed, c.answers.size() > 1) << "Stay keeps both windows";
        EXPECT_EQ(TIniFile(dir.filePath("AFC.ini")).ReadString("INIT", "1", ""), c.init1);
    }
}
