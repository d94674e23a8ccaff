// The settings file: "OSC.ini" in ConfigDir (next to the program unless that folder is
// not writable), and the parameter and signal-set files that have its layout.
#pragma once

#include <QByteArray>
#include <QString>

class QWidget;
class TfrmOsc;
class TIniFile;

inline const QString kSettingsFile = QStringLiteral("OSC.ini");

void LoadSettings(TfrmOsc& form, const QString& fileName, QWidget* window, bool withGeometry);
// The settings into `ini` (with the window's place when `window` is given).
void WriteSettings(TfrmOsc& form, TIniFile& ini, QWidget* window);
// The settings file replaced whole; false when it could not be written (it is unchanged).
bool SaveSettings(TfrmOsc& form, const QString& fileName, QWidget* window);
// As SaveSettings, but the file is only written when its bytes would change.
bool SaveSettingsIfChanged(TfrmOsc& form, const QString& fileName, QWidget* window);
// The bytes a save leaves in a settings file that held `before`, computed in memory.
QByteArray SettingsText(TfrmOsc& form, const QByteArray& before, QWidget* window);
void LoadFormPos(TIniFile& ini, const QString& section, QWidget* window);
void SaveFormPos(TIniFile& ini, const QString& section, QWidget* window);
// "100 дБмВ" -> "100 дБм": a text ending in "дБмВ" loses its last character.
QString FixDbmUnit(const QString& text);

// ---- parameter and set files read from memory
// LoadSettings from a file's bytes, for the load worker (which reads the file) and
// for checking the reader on any bytes.
void LoadSettingsFrom(TfrmOsc& form, const QByteArray& bytes, QWidget* window, bool withGeometry);
