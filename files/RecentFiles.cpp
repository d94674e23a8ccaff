// The list and its place in "OSC.ini"; the menu and the reopening (TfrmOsc handlers).
#include "files/RecentFiles.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QPushButton>
#include <QUrl>

#include "app/MainWindow.h"
#include "app/ProgramDir.h"
#include "app/Settings.h"
#include "platform/Cp1251.h"
#include "platform/Dialogs.h"
#include "platform/IniFile.h"

namespace {

const QString kSection = QStringLiteral("RECENT");
const QString kUrlScheme = QStringLiteral("file:");

// Keys count from 1 while the list counts from 0, hence list[n - 1] in WriteRecentFiles.
QString Key(int n) { return QStringLiteral("File") + QString::number(n); }

// The INI file trims values and holds one line of code page 1251 each.
bool KeptAsText(const QString& path)
{
    // The round trip through the code page finds characters it cannot hold, since they come back
    // changed.
    return path == path.trimmed() && !path.contains('\n') && !path.contains('\r') &&
           cp1251::ToUnicode(cp1251::FromUnicode(path)) == path;
}

QString Stored(const QString& path)
{
    // The encoded URL is plain ASCII, so Latin-1 loses nothing here or in FromStored; a line break
    // in a name becomes %0A and stays on one line.
    return KeptAsText(path) ? path : QString::fromLatin1(QUrl::fromLocalFile(path).toEncoded());
}

QString FromStored(const QString& value)
{
    return value.startsWith(kUrlScheme) ? QUrl::fromEncoded(value.toLatin1()).toLocalFile() : value;
}

} // namespace

QStringList WithRecent(QStringList list, const QString& path)
{
    // Entries are compared as text, so each is made absolute and free of ".." first. Links are not
    // resolved: two paths to one file stay two entries.
    const QString clean = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    list.removeAll(clean);
    list.prepend(clean);
    while (list.size() > kMaxRecent) list.removeLast();
    return list;
}

QStringList ReadRecentFiles(const QString& iniFile)
{
    const TIniFile ini(iniFile);
    QStringList list;
    for (int n = 1; n <= kMaxRecent; ++n) {
        const QString path = FromStored(ini.ReadString(kSection, Key(n), QString()));
        // An empty or missing key is skipped without ending the loop, so a gap in the numbering
        // loses no later entry. Of duplicates the first, newer one stays.
        if (!path.isEmpty() && QDir::isAbsolutePath(path) && !list.contains(path)) list << path;
    }
    return list;
}

void WriteRecentFiles(const QString& iniFile, const QStringList& list)
{
    TIniFile ini(iniFile);
    // With nothing to store and no old section to clear, the file is left untouched.
    if (list.isEmpty() && !ini.SectionExists(kSection)) return;
    ini.BeginBatch();
    // Erased before writing, or a list that shrank from 8 entries to 7 would leave the old File8
    // behind.
    ini.EraseSection(kSection);
    for (int n = 1; n <= std::min<int>(kMaxRecent, list.size()); ++n)
        ini.WriteString(kSection, Key(n), Stored(list[n - 1]));
    ini.EndBatch();
}

void TfrmOsc::RememberFile(const QString& path)
{
    RecentFiles = WithRecent(RecentFiles, path);
    WriteRecentFiles(ConfigDir + kSettingsFile, RecentFiles);
}

// Rebuilt each time it opens: one entry per file, the folder in the tool tip.
void TfrmOsc::mnRecentPopup()
{
    mnRecent->clear();
    // This state is taken when the menu opens; OpenRecentFile tests it again, as a job may have
    // begun before the click.
    const bool idle = btOpenSig->isEnabled() && !SaveBusy && !LoadBusy;
    for (const QString& path : RecentFiles) {
        QAction* a = mnRecent->addAction(QFileInfo(path).fileName());
        a->setToolTip(path);
        a->setEnabled(idle);
        // The path is captured by value: OpenRecentFile takes it by reference and may remove that
        // very entry from RecentFiles while still needing the text for its message.
        connect(a, &QAction::triggered, this, [this, path] { OpenRecentFile(path); });
    }
    if (RecentFiles.isEmpty()) mnRecent->addAction(QStringLiteral("(список пуст)"))->setEnabled(false);
}

void TfrmOsc::OpenRecentFile(const QString& path)
{
    if (SaveBusy || LoadBusy || !btOpenSig->isEnabled()) return;
    if (!QFileInfo(path).isFile()) {
        RecentFiles.removeAll(path);
        WriteRecentFiles(ConfigDir + kSettingsFile, RecentFiles);
        dialogs::ShowError(QStringLiteral("Файл не найден и убран из списка:\n") + path);
        return;
    }
    dlgOD.FileName = path;
    StartLoad();
}
