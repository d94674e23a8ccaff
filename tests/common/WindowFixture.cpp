/*
 * Builds the main window inside a fresh temporary folder and takes it down again. The program
 * folder, the module probe, the linked frames and the caller's prepare step are all in place
 * before the form is constructed. The global frmOsc follows the form that the fixture owns.
 */
#include "tests/common/WindowFixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTest>
#include <stdexcept>

#include "app/ProgramDir.h"
#include "plugins/Host.h"

WindowFixture::WindowFixture(DemoDataChoice data, bool show, const Prepare& prepare)
{
    if (!dir_.isValid()) throw std::runtime_error("no temporary folder");
    SetProgramDir(dir_.path());
    SetModuleProbe(QStringLiteral(W5_MODULE_PROBE));
    if (data == WithDemoData) {
        const QString source = QStringLiteral(W5_DEMO_DATA_DIR);
        if (!QFile::link(source, QDir(dir_.path()).filePath("data")))
            throw std::runtime_error("cannot link the recorded frames");
    }
    if (prepare) prepare(Dir());
    form_ = std::make_unique<TfrmOsc>();
    frmOsc = form_.get();
    if (show) Show();
}

WindowFixture::~WindowFixture() { Destroy(); }

void WindowFixture::Show()
{
    form_->show();
    QCoreApplication::processEvents();
}

QString WindowFixture::Dir() const { return QDir(dir_.path()).absolutePath() + "/"; }

void WindowFixture::Destroy()
{
    if (!form_) return;
    form_.reset();
    // Cleared last, so code that runs while the form is destroyed still finds the global set.
    frmOsc = nullptr;
}

bool WaitFor(const std::function<bool()>& condition, int ms)
{
    QElapsedTimer clock;
    clock.start();
    // The condition is tested before the clock, so one that already holds returns true even with
    // ms at 0.
    while (!condition()) {
        if (clock.elapsed() > ms) return false;
        QTest::qWait(5);
    }
    return true;
}
