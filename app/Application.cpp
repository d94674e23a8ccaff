#include "app/Application.h"

#include <QLibraryInfo>
#include <QTranslator>
#include <exception>

#include "app/MainWindow.h"
#include "app/Splash.h"
#include "platform/Dialogs.h"
#include "platform/Formats.h"

QString ExceptionText(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const EConvertError& e) {
        return e.Message();
    } catch (const std::exception& e) {
        return QString::fromLocal8Bit(e.what());
    } catch (...) {
        return QString();
    }
}

void ShowException(std::exception_ptr error) { dialogs::ShowError(ExceptionText(error)); }

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv)
{
    // The main form decides when the program ends, not the last visible window: the
    // splash is hidden while the main window works.
    setQuitOnLastWindowClosed(false);
    InstallQtRussian();
}

// The framework's own texts (the file dialogs' buttons and labels, the standard context
// menus) in Russian like the rest of the program, whatever the system's language. Without
// the translation package they stay as the framework ships them.
void TApplication::InstallQtRussian()
{
    auto* translator = new QTranslator(this);
    if (translator->load(QStringLiteral("qtbase_ru"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        installTranslator(translator);
    else
        delete translator;
}

TApplication::~TApplication() = default;

TApplication* TApplication::Instance() { return qobject_cast<TApplication*>(QCoreApplication::instance()); }

bool TApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        ShowException(std::current_exception());
        return false;
    }
}

void TApplication::SetMainForm(QWidget* form)
{
    if (!mainForm_) mainForm_ = form;
}

void TApplication::FormClosed(QWidget* form)
{
    if (form && form == mainForm_) quit();
}

namespace {

// The main window goes first, so that its FormDestroy still finds the splash and
// writes the settings; the splash, the main form, goes last.
void DestroyForms()
{
    delete frmOsc;
    frmOsc = nullptr;
    delete FormZ;
    FormZ = nullptr;
}

} // namespace

int TApplication::Run(const std::function<void()>& startup)
{
    int rc = 1;
    try {
        if (startup) startup();
        rc = exec();
    } catch (...) {
        ShowException(std::current_exception());
        rc = 1;
    }
    try {
        DestroyForms();
    } catch (...) {
        ShowException(std::current_exception());
        rc = 1;
    }
    return rc;
}
