// The main file of a signal set (".sigs") and a parameter file (".prms"): the layout of
// the settings file, read whole. The load job and w5-cli read it here; nothing of the
// window.
//
// May include: the standard library, Qt Core, platform/.
#pragma once

#include <QByteArray>
#include <QString>
#include <optional>
#include <vector>

inline const QString kSigsExt = QStringLiteral(".sigs");
inline const QString kPrmsExt = QStringLiteral(".prms");

// ".sigs" for "a.sigs", as written: the jobs compare it case-sensitively.
QString ExtensionOf(const QString& path);
// The channel file of index i: "D:/m/run1.sigs" -> "D:/m/run1_ch0.sigs".
QString ChannelFileName(const QString& path, int i, const QString& ext);

// The sections of the settings layout: the link and the acquisition settings.
inline const QString kSettingsLink = QStringLiteral("LINK");
inline const QString kSettingsInit = QStringLiteral("INIT");
// The key of channel i's switch in the acquisition settings: "CH0On" ...
QString ChannelOnKey(int i);

// True when the bytes hold the settings layout (a LINK or INIT section): anything else
// is no parameter or set file and is not applied.
bool IsSettingsText(const QByteArray& bytes);

// The file's bytes when it holds the settings layout. Otherwise (missing, no regular
// file, larger than a settings file can be, other contents) none, and the format
// message "ОШИБКА ЧТЕНИЯ" has been shown.
std::optional<QByteArray> ReadSettingsFile(const QString& path);

// The channels below `channels` whose switch the settings hold on, in order.
std::vector<int> ChannelsOn(const QByteArray& settings, int channels);
