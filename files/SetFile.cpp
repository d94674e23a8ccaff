/*
 * Reads settings files whole, recognises them by their sections and derives the names of a set's
 * files. ReadSettingsFile reads the bytes once and returns the same bytes it checked, so
 * ChannelsOn and other readers can parse them without opening the file again.
 */
#include "files/SetFile.h"

#include <QFile>
#include <QFileInfo>

#include "platform/Dialogs.h"
#include "platform/IniFile.h"

namespace {

// As the INI reader: a larger file is no settings file.
constexpr qint64 kMaxSettingsBytes = 64 << 20;

QByteArray ReadWhole(const QString& path)
{
    // A FIFO or device would block the open or the read for good.
    if (!QFileInfo(path).isFile()) return QByteArray();
    QFile file(path);
    // Every failure gives empty bytes, which hold no section, so ReadSettingsFile needs only one
    // error path. The read below is capped as well, in case the file grows after this check.
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxSettingsBytes) return QByteArray();
    return file.read(kMaxSettingsBytes);
}

} // namespace

QString ExtensionOf(const QString& path)
{
    // Only the part after the last dot counts: "run.v2.sigs" gives ".sigs", and a name without a
    // suffix gives an empty text.
    const QString suffix = QFileInfo(path).suffix();
    return suffix.isEmpty() ? QString() : '.' + suffix;
}

QString ChannelFileName(const QString& path, int i, const QString& ext)
{
    return path.left(path.size() - ExtensionOf(path).size()) + QStringLiteral("_ch") +
           QString::number(i) + ext;
}

QString ChannelOnKey(int i) { return QStringLiteral("CH%1On").arg(i); }

bool IsSettingsText(const QByteArray& bytes)
{
    const TIniFile ini(bytes, TIniFile::InMemory{});
    return ini.SectionExists(kSettingsInit) || ini.SectionExists(kSettingsLink);
}

std::optional<QByteArray> ReadSettingsFile(const QString& path)
{
    QByteArray bytes = ReadWhole(path);
    if (IsSettingsText(bytes)) return bytes;
    dialogs::ShowError(path + QStringLiteral("\nФормат файла не поддерживается!"),
                       QStringLiteral("ОШИБКА ЧТЕНИЯ"), true);
    return std::nullopt;
}

std::vector<int> ChannelsOn(const QByteArray& settings, int channels)
{
    const TIniFile ini(settings, TIniFile::InMemory{});
    std::vector<int> on;
    // A missing switch counts as off.
    for (int i = 0; i < channels; ++i)
        if (ini.ReadBool(kSettingsInit, ChannelOnKey(i), false)) on.push_back(i);
    return on;
}
