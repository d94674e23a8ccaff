// The INI reader on arbitrary bytes: every section and key is read, written into a new
// file, and that file read again must give the same sections, keys and values in the
// same order.
#include <QList>
#include <QPair>

#include "fuzz/support/Support.h"
#include "platform/IniFile.h"

namespace {

using Keys = QList<QPair<QString, QString>>;
using Contents = QList<QPair<QString, Keys>>;

Contents ReadAll(const TIniFile& ini)
{
    Contents all;
    // A section without keys has nothing a write could bring back.
    for (const QString& section : ini.ReadSections()) {
        Keys keys;
        for (const QString& key : ini.ReadSection(section))
            keys.append({key, ini.ReadString(section, key, QString())});
        if (!keys.isEmpty()) all.append({section, keys});
    }
    return all;
}

template <class List>
qsizetype IndexOf(const List& list, const QString& name)
{
    for (qsizetype i = 0; i < list.size(); ++i)
        if (list[i].first.toCaseFolded() == name.toCaseFolded()) return i;
    return -1;
}

// What writing `read` key by key into a new file gives: a lone CR inside a name or value
// is a line break to other readers of the file, so a write turns it into a blank, and
// names that become equal so are one name (the first spelling, the last value).
Contents AsWritten(const Contents& read)
{
    Contents out;
    for (auto [section, keys] : read) {
        section.replace('\r', ' ');
        qsizetype s = IndexOf(out, section);
        if (s < 0) {
            out.append({section, Keys()});
            s = out.size() - 1;
        }
        for (auto [key, value] : keys) {
            key.replace('\r', ' ');
            value.replace('\r', ' ');
            const qsizetype k = IndexOf(out[s].second, key);
            if (k < 0)
                out[s].second.append({key, value});
            else
                out[s].second[k].second = value;
        }
    }
    return out;
}

QByteArray Describe(const Contents& all)
{
    QString text;
    for (const auto& [section, keys] : all) {
        text += '[' + section + "]\n";
        for (const auto& [key, value] : keys) text += key + '=' + value + '\n';
    }
    return text.toUtf8();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const TIniFile ini(fuzz::Bytes(data, size), TIniFile::InMemory{});
    const Contents first = ReadAll(ini);
    const Contents expected = AsWritten(first);

    TIniFile copy(QByteArray(), TIniFile::InMemory{});
    copy.BeginBatch();
    for (const auto& [section, keys] : first)
        for (const auto& [key, value] : keys) copy.WriteString(section, key, value);
    copy.EndBatch();

    const TIniFile again(copy.Contents(), TIniFile::InMemory{});
    const Contents second = ReadAll(again);
    if (second != expected)
        fuzz::Fail("INI round trip", Describe(expected) + "---\n" + Describe(second));
    return 0;
}
