/*
 * Shows messages, questions and file choosers, either through an installed backend or through Qt's
 * own dialogs. Each public call looks up the backend once and falls back to the Qt version when
 * there is none. The Qt versions run their boxes inside Synchronize and, without a widget
 * application, return at once with the answer that a cancelled dialog would give. File names from
 * both routes then get the default extension, and TFileDialog keeps the chosen name between calls.
 */
#include "platform/Dialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QRegularExpression>
#include <QMessageBox>
#include <QPushButton>
#include <QStringList>
#include <atomic>

#include "platform/Synchronize.h"

namespace dialogs {
namespace {

// Atomic because dialogs may be requested from several threads. The pointer is not owned: the
// backend has to outlive its installation and any call still running in it.
std::atomic<Backend*> g_backend{nullptr};

// False both before an application object exists and under a plain QCoreApplication, where
// creating a widget would abort the program.
bool HaveWidgets() { return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr; }

QString DefaultCaption(Kind kind)
{
    switch (kind) {
    case Kind::Error: return "Ошибка";
    case Kind::Question: return "Предупреждение";
    case Kind::Confirmation: return "Подтверждение";
    }
    return QString();
}

// Has to run on the user-interface thread, since it reads the active window and creates a widget;
// the callers here wrap it in Synchronize.
int RunBox(QMessageBox::Icon icon, const QString& caption, const QString& text,
           QMessageBox::StandardButtons buttons, bool stayOnTop)
{
    QMessageBox box(icon, caption, text, buttons, QApplication::activeWindow());
    if (stayOnTop) box.setWindowFlag(Qt::WindowStaysOnTopHint, true);
    return box.exec();
}

void QtMessage(Kind kind, const QString& caption, const QString& text, bool stayOnTop)
{
    if (!HaveWidgets()) return;
    const QString title = caption.isEmpty() ? DefaultCaption(kind) : caption;
    const auto icon = kind == Kind::Error ? QMessageBox::Critical : QMessageBox::Information;
    Synchronize([&] { RunBox(icon, title, text, QMessageBox::Ok, stayOnTop); });
}

bool QtQuestion(const QString& text)
{
    if (!HaveWidgets()) return false;
    // Cancel is the starting value, so only a real press of OK gives true. The lambda writes this
    // local by reference, which relies on Synchronize returning after the box has closed.
    int answer = QMessageBox::Cancel;
    Synchronize([&] {
        answer = RunBox(QMessageBox::Warning, DefaultCaption(Kind::Question), text,
                        QMessageBox::Ok | QMessageBox::Cancel, false);
    });
    return answer == QMessageBox::Ok;
}

SaveChoice QtSaveQuestion(const QString& text)
{
    if (!HaveWidgets()) return SaveChoice::Stay;
    int answer = QMessageBox::Cancel;
    Synchronize([&] {
        QMessageBox box(QMessageBox::Warning, DefaultCaption(Kind::Question), text,
                        QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel,
                        QApplication::activeWindow());
        // Only the captions change; the buttons keep their standard identities, so exec still
        // returns Save, Discard or Cancel.
        box.button(QMessageBox::Save)->setText("Сохранить");
        box.button(QMessageBox::Discard)->setText("Не сохранять");
        box.button(QMessageBox::Cancel)->setText("Отмена");
        box.setDefaultButton(QMessageBox::Save);
        answer = box.exec();
    });
    // Anything other than Save or Discard, including closing the box with Escape, becomes Stay.
    return answer == QMessageBox::Save      ? SaveChoice::Save
           : answer == QMessageBox::Discard ? SaveChoice::Discard
                                            : SaveChoice::Stay;
}

QString QtFileName(bool save, const FileRequest& request)
{
    if (!HaveWidgets()) return QString();
    QString chosen, selected;
    const QString filter = QtFilter(request.Filter);
    Synchronize([&] {
        QWidget* parent = QApplication::activeWindow();
        chosen = save ? QFileDialog::getSaveFileName(parent, QString(), request.FileName, filter,
                                                     &selected)
                      : QFileDialog::getOpenFileName(parent, QString(), request.FileName, filter,
                                                     &selected);
    });
    // A name typed without an extension takes the kind the user picked in the dialog.
    return save ? WithDefaultExt(chosen, FilterExtension(selected)) : chosen;
}

// A backend is called on the thread that asks (the scripted one is thread-safe); the
// Qt dialogs are carried to the user-interface thread.
void Message(Kind kind, const QString& caption, const QString& text, bool stayOnTop)
{
    if (Backend* b = g_backend.load())
        b->Message(kind, caption, text, stayOnTop);
    else
        QtMessage(kind, caption, text, stayOnTop);
}

QString FileName(bool save, const FileRequest& request)
{
    Backend* b = g_backend.load();
    const QString chosen = b ? b->FileName(save, request) : QtFileName(save, request);
    // Second chance for an extension: if the picked filter already supplied one, the name has a
    // suffix and comes back unchanged. An empty name, meaning cancelled, stays empty.
    return WithDefaultExt(chosen, request.DefaultExt);
}

} // namespace

// Turns pairs of description and patterns separated by '|' into Qt's filter list.
// "Text|*.txt;*.csv|All|*.*" becomes "Text (*.txt *.csv);;All (*.*)". A description that already
// ends with its patterns in brackets is not given them twice.
QString QtFilter(const QString& filter)
{
    const QStringList parts = filter.split('|');
    QStringList out;
    for (qsizetype i = 0; i < parts.size(); i += 2) {
        const QString desc = parts[i].trimmed();
        // An odd last part has no patterns: it is passed on as it stands, or dropped when empty,
        // as after a trailing '|'.
        if (i + 1 >= parts.size()) {
            if (!desc.isEmpty()) out << desc;
            break;
        }
        QString patterns = parts[i + 1].trimmed();
        patterns.replace(';', ' ');
        const QString suffix = " (" + patterns + ")";
        out << (desc.endsWith("(" + patterns + ")") ? desc : desc + suffix);
    }
    return out.join(";;");
}

// Gives an extension only when the filter names exactly one: "Text (*.txt)" yields "txt", while
// "(*.txt *.csv)" and "(*.*)" yield nothing, because the captured part may contain no space or
// wildcard.
QString FilterExtension(const QString& qtFilter)
{
    static const QRegularExpression single(QStringLiteral("\\(\\*\\.([^*?;() ]+)\\)\\s*$"));
    const QRegularExpressionMatch m = single.match(qtFilter);
    return m.hasMatch() ? m.captured(1) : QString();
}

// Accepts the extension as "*.txt", ".txt" or "txt". "run" and "run." both become "run.txt", but
// "run.1" stays as it is, since "1" already counts as a suffix. Dots in directory names do not
// count.
QString WithDefaultExt(const QString& fileName, const QString& defaultExt)
{
    QString ext = defaultExt.trimmed();
    if (ext.startsWith('*')) ext.remove(0, 1);
    if (ext.startsWith('.')) ext.remove(0, 1);
    if (fileName.isEmpty() || ext.isEmpty() || !QFileInfo(fileName).suffix().isEmpty())
        return fileName;
    return fileName.endsWith('.') ? fileName + ext : fileName + '.' + ext;
}

void ShowError(const QString& text, const QString& caption, bool stayOnTop)
{
    Message(Kind::Error, caption, text, stayOnTop);
}

// The empty caption makes the Qt route use the default title for this kind; a backend receives it
// empty.
void ShowConfirmation(const QString& text) { Message(Kind::Confirmation, QString(), text, false); }

bool Ask(const QString& text)
{
    if (Backend* b = g_backend.load()) return b->Question(text);
    return QtQuestion(text);
}

SaveChoice AskSave(const QString& text)
{
    if (Backend* b = g_backend.load()) return b->SaveQuestion(text);
    return QtSaveQuestion(text);
}

QString OpenFileName(const FileRequest& request) { return FileName(false, request); }

QString SaveFileName(const FileRequest& request) { return FileName(true, request); }

// Passing null brings the Qt dialogs back.
void SetBackend(Backend* backend) { g_backend.store(backend); }

} // namespace dialogs

TFileDialog::TFileDialog(bool save, QString filter, QString defaultExt)
    : Save(save), Filter(std::move(filter)), DefaultExt(std::move(defaultExt))
{
}

// The previous FileName is offered as the starting name. Cancelling returns false and leaves it
// untouched, so the next call starts from the same place.
bool TFileDialog::Execute()
{
    // Filled by position, so the values have to stay in the order of FileRequest's fields.
    const dialogs::FileRequest request{Filter, DefaultExt, FileName};
    const QString chosen = Save ? dialogs::SaveFileName(request) : dialogs::OpenFileName(request);
    if (chosen.isEmpty()) return false;
    FileName = chosen;
    return true;
}
