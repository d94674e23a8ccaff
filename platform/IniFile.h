// INI files with the semantics of Windows private-profile files.
//
// Sections and keys compare case-insensitively; blanks around keys and values are
// trimmed; sections are listed in file order; a new section is appended at the end;
// every write reaches the file at once. The file is read and written in code page 1251.
// A missing file reads as empty. A write replaces the file whole (platform/SafeWrite.h):
// a file that cannot be written is not changed, and WriteFailed says so.
//
// The file is edited line by line: lines that a write does not touch (comments, blank
// lines, odd text) keep their bytes and line endings; a new file gets CRLF. A new key
// follows the last key line of its section; a new section goes to the end of the file,
// after a blank line unless the file is empty or already ends with a blank line. Reads
// of a repeated section or key take the first; erasing a section removes every section
// of that name. Line breaks in a written name or value become blanks, so a value can
// never add keys or sections. A file over 64 MiB is no settings file: it reads as
// empty and is never rewritten.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class TIniFile {
public:
    explicit TIniFile(const QString& fileName);
    // A file held in memory only, read from `bytes`: writes change the memory and
    // Contents() gives the bytes a file would hold.
    struct InMemory {};
    TIniFile(const QByteArray& bytes, InMemory);
    static std::unique_ptr<TIniFile> FromBytes(const QByteArray& bytes)
    {
        return std::make_unique<TIniFile>(bytes, InMemory{});
    }
    ~TIniFile();
    TIniFile(const TIniFile&) = delete;
    TIniFile& operator=(const TIniFile&) = delete;

    QString FileName() const;
    QByteArray Contents() const;
    // A write since construction did not reach the file (which kept its old bytes).
    bool WriteFailed() const;

    QString ReadString(const QString& section, const QString& key, const QString& def) const;
    int ReadInteger(const QString& section, const QString& key, int def) const;
    double ReadFloat(const QString& section, const QString& key, double def) const;
    bool ReadBool(const QString& section, const QString& key, bool def) const;

    void WriteString(const QString& section, const QString& key, const QString& value);
    void WriteInteger(const QString& section, const QString& key, int value);
    void WriteFloat(const QString& section, const QString& key, double value);
    void WriteBool(const QString& section, const QString& key, bool value);

    QStringList ReadSections() const;
    QStringList ReadSection(const QString& section) const;  // the keys, in file order
    bool SectionExists(const QString& section) const;
    bool ValueExists(const QString& section, const QString& key) const;

    // Many keys at once, for readers of large files: each costs one pass over the lines
    // it covers, however many keys are asked for. A value is the one ReadString gives
    // (the first of a repeated key, in the first section of that name); nullopt when the
    // key is missing.
    using Values = std::vector<std::optional<QString>>;
    Values ReadValues(const QString& section, const QStringList& keys) const;
    // Every section in file order, each name once (its first section), with its values
    // of `keys`; `visit` returns false to stop the pass there.
    void ForEachSection(const QStringList& keys,
                        const std::function<bool(const QString& section, const Values& values)>& visit) const;
    void EraseSection(const QString& section);
    void DeleteKey(const QString& section, const QString& key);

    // Batched mode for callers that write many keys: writes are collected until
    // EndBatch (or destruction) and then reach the file in one write. The file is
    // byte-identical to the one that single writes would have produced.
    void BeginBatch();
    void EndBatch();

    // Many keys of one section in one pass: `next` gives the entries in order until it
    // returns false. The file is byte-identical to WriteString per entry, and the cost
    // grows with the entries, not with their square. False when a key is not a plain
    // key (empty, or starting with ';' or '[', or holding '='): nothing is written then.
    bool WriteStrings(const QString& section, const std::function<bool(QString& key, QString& value)>& next);

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};
