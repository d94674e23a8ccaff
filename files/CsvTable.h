// Tables for other programs: the records of the enabled channels as comma-separated
// values that numerical and spreadsheet programs read with their default settings.
// UTF-8, one header line, "." as the decimal mark whatever the locale, "," between
// fields, every number at the precision that reads back to the same value.
#pragma once

#include <QByteArray>
#include <QString>
#include <functional>
#include <vector>

struct TSignal;

struct TCsvChannel {
    int Index = 0;                 // 0-based channel index, shown as "Канал 1"
    const TSignal* Record = nullptr;
};

// The header line and the text of a number, as the table writes them.
QByteArray CsvHeader(const std::vector<TCsvChannel>& channels);
QByteArray CsvNumber(double x);
QByteArray CsvNumber(float x);

// Writes the table whole or not at all (a temporary file renamed over the old one);
// false when any write failed, the old file then left as it was. Channels that share
// their x axis share the first column; otherwise each channel has its x column before
// its values. Rows run to the longest record; a shorter one leaves its fields empty.
// `progress(percent)` follows the rows written.
bool WriteCsvTable(const QString& fileName, const std::vector<TCsvChannel>& channels,
                   const std::function<void(int)>& progress);
