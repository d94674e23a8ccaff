// Text signals: one channel record as "x=value" entries of one INI section, the x
// value in seconds (time record) or hertz (spectrum).
#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

struct TSignal;

// "CH0 = развертка:20 мс, шкала:В" for a time record, "CH0 = полоса:500 кГц, шкала:дБм"
// for a spectrum; `sweep` is the timebase field's text.
QString TextSectionName(int i, const TSignal& sig, const QString& sweep);

// Writes every sample of `sig` into `section` of the INI file `fileName`: the file is
// byte for byte the one that TIniFile::WriteFloat per sample would leave (existing keys
// updated, other sections kept), but written in one pass. `progress(j)` is called after
// each 100 × j samples. The file is replaced whole or not at all: false when it could
// not be written (and keeps its old bytes).
bool WriteTextSignal(const QString& fileName, const QString& section, const TSignal& sig,
                     const std::function<void(int)>& progress);

// FloatToStr(x) as Latin-1 bytes, with `sep` as the decimal separator, at a fraction of
// its cost: a long record writes two numbers per sample. PutGeneralText writes at most
// kGeneralTextMax bytes from `p` and returns the end.
constexpr int kGeneralTextMax = 48;
char* PutGeneralText(char* p, double x, char sep);
void AppendGeneralText(QByteArray& out, double x, char sep);
