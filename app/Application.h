// The application object: the standard exception display and the program's main form.
//
// An exception thrown by any handler reaches notify(), is shown in an error box and
// the program goes on. Run() shows what still escapes and ends the program. The first
// form that registers itself is the main form: closing it ends the message loop.
#pragma once

#include <QApplication>
#include <QPointer>
#include <QWidget>
#include <functional>

class TApplication : public QApplication {
    Q_OBJECT
public:
    TApplication(int& argc, char** argv);
    ~TApplication() override;

    // The running application object, or null when the program runs on a plain
    // QApplication (as the tests of other subsystems do).
    static TApplication* Instance();

    bool notify(QObject* receiver, QEvent* event) override;

    // Runs `startup`, then the message loop; destroys the forms afterwards, the main
    // window first. Returns the loop's exit code, 1 when an exception escaped.
    int Run(const std::function<void()>& startup);

    // The first form registered becomes the main form; later calls change nothing.
    void SetMainForm(QWidget* form);
    QWidget* MainForm() const { return mainForm_; }
    // Called by a form that has closed: the main form's closing ends the loop.
    void FormClosed(QWidget* form);

private:
    void InstallQtRussian();
    QPointer<QWidget> mainForm_;
};

// The text an exception shows: the conversion error's Russian message, a standard
// exception's what(), empty for anything else.
QString ExceptionText(std::exception_ptr error);
// Shows `error` in the standard error box.
void ShowException(std::exception_ptr error);
