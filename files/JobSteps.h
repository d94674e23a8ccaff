// What every save and load job shares: the chosen path and its file set, the captions,
// the progress bar's steps and the way back to the idle state. Called on a worker; each
// helper makes its control changes through the blocking queued call.
#pragma once

#include <QString>
#include <optional>

#include "controls/Enabling.h"

#include "files/SetFile.h"

class TfrmOsc;
class TFileDialog;

inline const QString kPngExt = QStringLiteral(".png");
inline const QString kCsvExt = QStringLiteral(".csv");

// What a chosen path names, by its extension in any letter case: "a.SIGS" is a set.
enum class TFileKind { Set, Parameters, Picture, Table, Text };
TFileKind FileKindOf(const QString& path);

// The dialog's chosen path, and the controls locked for the job; their flags as they
// were go into `found` when given.
QString BeginJob(TfrmOsc& f, const TFileDialog& dialog, std::optional<TEnabledFlags>* found = nullptr);
void SetCaption(TfrmOsc& f, const QString& caption);
QString ChannelCaption(int i, bool load);
// Maximum, value at minimum, the bar shown or hidden.
void ResetProgress(TfrmOsc& f, int maximum, bool visible);
// Value + 1, the bar, the group and the channel controls repainted, then 50 ms.
void ProgressStep(TfrmOsc& f);
void SetProgress(TfrmOsc& f, int value);
void ProgressToMaximum(TfrmOsc& f, bool hide = false);
// Progress at maximum, 150 ms, the bar hidden, the caption "Файл", the idle state; the
// controls that the job's start locked as `found` them, when given.
void EndJob(TfrmOsc& f, bool load, const TEnabledFlags* found = nullptr);
