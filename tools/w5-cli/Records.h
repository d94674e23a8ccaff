// The records of a saved file: one signal file, or the channels of a signal set, read by
// the readers of the load job (ReadSig, the set's main file).
//
// May include: the standard library, Qt Core, wavelib/, files/SetFile.h.
#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "wavelib/Engine.h"

struct TChannel {
    int Index = 0;      // 0-based, as in the channel file names
    QString File;       // the signal file it was read from
    TSignal* Record = nullptr;
    int32_t Parts = 1;  // samples per index: one real, or real and imaginary
};

struct TRecords {
    TWaveData Engine;   // owns the records
    bool IsSet = false;
    std::vector<TChannel> Channels;
};

// Reads `path`: a ".sigs" file without the signal file's magic is a set's main file
// whose channels switched on and present are read from their files (as the load job
// does); anything else is one signal file, whose channel follows its "_chN" name
// (channel 1 otherwise). False, with the message on standard error, when a file cannot
// be read.
bool ReadRecords(const QString& path, TRecords& records);

// The channel of number n (1-based), or all of them when n is absent.
std::vector<const TChannel*> Select(const TRecords& records, std::optional<int> n);

// The channel's number as the window shows it, "[1]".
QString ChannelTag(const TChannel& channel);

// Writes a message for the user to standard error.
void Complain(const QString& text);
