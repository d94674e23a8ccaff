/*
 * Splits a line of SCPI text into commands and compares their headers with patterns, one mnemonic
 * at a time. SplitCommands strips the leading ":" and the trailing "?", so MatchHeader needs
 * headers in that form. A semicolon always separates commands, even inside quotes.
 */
#include "tools/w5-instrument/ScpiHeader.h"

#include <cctype>

namespace {

bool Upper(char c) { return c >= 'A' && c <= 'Z'; }

// One mnemonic of the header against one of the pattern.
bool MatchMnemonic(const QByteArray& word, QByteArray mnemonic, int* n)
{
    const bool numbered = mnemonic.endsWith('#');
    if (numbered) mnemonic.chop(1);
    qsizetype letters = word.size();
    while (letters > 0 && word[letters - 1] >= '0' && word[letters - 1] <= '9') --letters;
    const QByteArray digits = word.mid(letters);
    if (!digits.isEmpty() && !numbered) return false;
    const QByteArray name = word.left(letters).toUpper();
    QByteArray shortForm;
    for (const char c : mnemonic)
        if (Upper(c)) shortForm += c;
    // Only the two exact forms pass: for "CHANnel" these are CHAN and CHANNEL, while CHANN is
    // refused.
    if (name != shortForm && name != mnemonic.toUpper()) return false;
    if (numbered && n) {
        bool ok = digits.isEmpty();
        // A suffix too large for an int fails the match. Zero passes, so the caller must check the
        // range.
        const int value = ok ? 1 : digits.toInt(&ok);
        if (!ok) return false;
        *n = value;
    }
    return true;
}

} // namespace

QList<TScpiCommand> SplitCommands(const QByteArray& line)
{
    QList<TScpiCommand> commands;
    for (QByteArray part : line.split(';')) {
        part = part.trimmed();
        if (part.isEmpty()) continue;
        TScpiCommand c;
        qsizetype blank = 0;
        while (blank < part.size() && !std::isspace(static_cast<unsigned char>(part[blank]))) ++blank;
        c.Header = part.left(blank);
        c.Argument = part.mid(blank).trimmed();
        if (c.Header.startsWith(':')) c.Header.remove(0, 1);
        if (c.Header.endsWith('?')) {
            c.Query = true;
            c.Header.chop(1);
        }
        commands << c;
    }
    return commands;
}

bool MatchHeader(const QByteArray& header, const char* pattern, int* n)
{
    const QList<QByteArray> words = header.split(':');
    const QList<QByteArray> mnemonics = QByteArray(pattern).split(':');
    if (words.size() != mnemonics.size()) return false;
    // A failed match may already have changed n: "CHAN3:RANG" tried against "CHANnel#:STATe"
    // returns false but leaves n at 3.
    for (qsizetype k = 0; k < words.size(); ++k)
        if (!MatchMnemonic(words[k], mnemonics[k], n)) return false;
    return true;
}
