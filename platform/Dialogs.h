// Message boxes and file dialogs.
//
// Production code calls these functions; tests install a scripted backend, so that no
// test ever blocks on a dialog. Calls from a worker thread are carried to the
// user-interface thread and wait there for the answer.
#pragma once

#include <QString>

namespace dialogs {

enum class Kind { Error, Question, Confirmation };

// Error icon and OK. `stayOnTop` keeps the box above all windows.
void ShowError(const QString& text, const QString& caption = QString(), bool stayOnTop = false);
// Confirmation type with the single button OK.
void ShowConfirmation(const QString& text);
// Warning icon, OK and Cancel: true for OK.
bool Ask(const QString& text);
// Warning icon and "Сохранить", "Не сохранять", "Отмена": what to do with unsaved edits
// when the program is asked to end.
enum class SaveChoice { Save, Discard, Stay };
SaveChoice AskSave(const QString& text);

struct FileRequest {
    QString Filter;       // "Name (*.a)|*.a|Other (*.b)|*.b"
    QString DefaultExt;   // "*.sigs" or "sigs"
    QString FileName;     // proposed name
};
// The chosen path, or an empty text when the user cancelled.
QString OpenFileName(const FileRequest& request);
QString SaveFileName(const FileRequest& request);

class Backend {
public:
    virtual ~Backend() = default;
    virtual void Message(Kind kind, const QString& caption, const QString& text, bool stayOnTop) = 0;
    virtual bool Question(const QString& text) = 0;
    virtual SaveChoice SaveQuestion(const QString& text)
    {
        return Question(text) ? SaveChoice::Save : SaveChoice::Stay;
    }
    virtual QString FileName(bool save, const FileRequest& request) = 0;
};

// Installs a backend (not owned); nullptr restores the Qt dialogs. A backend is called
// on the thread that asks, so it must be thread-safe.
void SetBackend(Backend* backend);

// "Desc (*.a)|*.a|Other|*.b;*.c" as Qt writes it: "Desc (*.a);;Other (*.b *.c)".
QString QtFilter(const QString& filter);
// `fileName` with the default extension ("*.sigs", ".sigs" or "sigs") appended when it
// has none; an empty name stays empty.
QString WithDefaultExt(const QString& fileName, const QString& defaultExt);
// The extension of a Qt filter with one pattern ("Сигналы (*.txt)" -> "txt"); empty for
// several patterns or a wildcard.
QString FilterExtension(const QString& qtFilter);

} // namespace dialogs

// The file dialogs of a form: their settings live with the form, Execute asks the user.
class TFileDialog {
public:
    TFileDialog(bool save, QString filter, QString defaultExt);
    bool Execute();       // true when the user chose a file; FileName holds it
    bool Save;
    QString Filter;
    QString DefaultExt;
    QString FileName;
};
