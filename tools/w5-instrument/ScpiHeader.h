// SCPI program headers as an instrument reads them: a line splits into commands at ";",
// a command into its header and its argument, and a header matches a pattern by the
// short or the long form of each mnemonic, in any letter case.
//
// A pattern writes each mnemonic's short form in capitals and the rest of its long form
// in small letters; "#" after a mnemonic takes a numeric suffix (1 when left out):
// "CHANnel#:RANGe" matches ":CHAN2:RANG", ":channel2:range" and ":CHAN:RANGE".
//
// May include: the standard library, Qt Core.
#pragma once

#include <QByteArray>
#include <QList>

struct TScpiCommand {
    QByteArray Header;     // without the leading ':' and the trailing '?'
    bool Query = false;
    QByteArray Argument;   // trimmed
};

// The commands of one line, blanks round each dropped, empty ones left out.
QList<TScpiCommand> SplitCommands(const QByteArray& line);

// True when `header` matches `pattern`; the suffix of its numbered mnemonic goes to `n`.
bool MatchHeader(const QByteArray& header, const char* pattern, int* n = nullptr);
