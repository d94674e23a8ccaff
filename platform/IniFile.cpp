#include "platform/IniFile.h"

#include <QFile>
#include <QSaveFile>
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <vector>

#include "platform/Cp1251.h"
#include "platform/Formats.h"

namespace fs = std::filesystem;

// The file is kept as its lines, each with its own line ending, so that a rewrite
// changes nothing but the lines that a write touches.
namespace {

// A larger file is no settings file; it reads as empty and is never rewritten.
constexpr std::uintmax_t kMaxFileSize = 64u << 20;

enum class LineKind { Other, Section, Key };

struct Line {
    QString text;    // as in the file, without its line ending
    QByteArray eol;  // "\r\n", "\n" or empty for a last line without one
    LineKind kind = LineKind::Other;
    QString name;    // section name or key, trimmed
    QString folded;  // name, case-folded
    QString value;   // trimmed value of a key line
};

Line MakeLine(const QString& text, const QByteArray& eol)
{
    Line l;
    l.text = text;
    l.eol = eol;
    const QString t = text.trimmed();
    const qsizetype close = t.lastIndexOf(']');
    const qsizetype eq = text.indexOf('=');
    if (t.startsWith('[') && close > 0) {
        l.kind = LineKind::Section;
        l.name = t.mid(1, close - 1).trimmed();
    } else if (!t.startsWith(';') && eq >= 0) {
        l.kind = LineKind::Key;
        l.name = text.left(eq).trimmed();
        l.value = text.mid(eq + 1).trimmed();
    }
    l.folded = l.name.toCaseFolded();
    return l;
}

std::vector<Line> Parse(const QByteArray& bytes)
{
    std::vector<Line> lines;
    qsizetype start = 0;
    while (start < bytes.size()) {
        qsizetype nl = bytes.indexOf('\n', start);
        const bool last = nl < 0;
        if (last) nl = bytes.size();
        qsizetype end = nl;
        if (!last && end > start && bytes[end - 1] == '\r') --end;
        const QByteArray eol = last ? QByteArray() : bytes.mid(end, nl + 1 - end);
        lines.push_back(MakeLine(cp1251::ToUnicode(bytes.mid(start, end - start)), eol));
        start = nl + 1;
    }
    return lines;
}

// What identifies a version of the file. Timestamps tick coarsely, so a file changed
// within the last second may change again without a new stamp: then the bytes decide.
struct Stamp {
    bool exists = false;
    std::uintmax_t size = 0;
    fs::file_time_type mtime{};
    bool operator==(const Stamp&) const = default;
};

Stamp StampOf(const fs::path& path)
{
    std::error_code ec;
    Stamp s;
    if (!fs::is_regular_file(path, ec)) return s;
    s.size = fs::file_size(path, ec);
    if (ec) return Stamp{};
    s.mtime = fs::last_write_time(path, ec);
    if (ec) return Stamp{};
    s.exists = true;
    return s;
}

bool Settled(const Stamp& s)
{
    return !s.exists || fs::file_time_type::clock::now() - s.mtime > std::chrono::seconds(1);
}

QString OneLine(QString text)
{
    // a line break in a name or value would start a new key or section in the file
    text.replace('\r', ' ').replace('\n', ' ');
    return text;
}

} // namespace

struct TIniFile::Impl {
    QString fileName;
    fs::path path;
    std::vector<Line> lines;
    QByteArray raw;           // the bytes the lines came from
    QByteArray newline = "\r\n";
    Stamp stamp;
    bool loaded = false;
    bool inMemory = false;
    bool tooLarge = false;
    int batch = 0;
    bool dirty = false;

    void Load(const Stamp& now, const QByteArray& bytes)
    {
        stamp = now;
        loaded = true;
        if (bytes == raw) return;
        raw = bytes;
        lines = Parse(bytes);
        newline = "\r\n";
        for (const Line& l : lines)
            if (!l.eol.isEmpty()) {
                newline = l.eol;
                break;
            }
    }

    // A buffer of the file's size, not of the largest size allowed.
    static QByteArray ReadBytes(const QString& name)
    {
        QFile f(name);
        if (!f.open(QIODevice::ReadOnly)) return QByteArray();
        return f.read(std::min<qint64>(f.size(), qint64(kMaxFileSize)));
    }

    // Brings the lines to the file as it is now; inside a batch the lines are the truth.
    void Refresh()
    {
        if ((batch > 0 || inMemory) && loaded) return;
        const Stamp now = StampOf(path);
        tooLarge = now.exists && now.size > kMaxFileSize;
        if (!now.exists || tooLarge) {
            Load(now, QByteArray());
            return;
        }
        if (loaded && now == stamp && Settled(now)) return;
        Load(now, ReadBytes(fileName));
    }

    QByteArray Serialize() const
    {
        QByteArray out;
        for (const Line& l : lines) out += cp1251::FromUnicode(l.text) + l.eol;
        return out;
    }

    // A file that cannot be written stays as it is, and the next read sees it so.
    void Flush()
    {
        if (batch > 0) {
            dirty = true;
            return;
        }
        dirty = false;
        const QByteArray bytes = Serialize();
        if (inMemory) {
            raw.clear();
            Load(Stamp{}, bytes);
        } else if (WriteFile(bytes)) {
            // what the file holds now: characters outside the code page became '?'
            raw.clear();
            Load(StampOf(path), bytes);
        } else {
            loaded = false;  // forget the change: the next read loads the file
            raw.clear();
            lines.clear();
        }
    }

    bool WriteFile(const QByteArray& bytes) const
    {
        if (fileName.isEmpty()) return false;
        std::error_code ec;
        if (fs::exists(path, ec) && !fs::is_regular_file(path, ec)) return false;
        if (QFile::exists(fileName) && !QFile(fileName).open(QIODevice::ReadWrite | QIODevice::ExistingOnly))
            return false;
        QSaveFile f(fileName);
        f.setDirectWriteFallback(true);
        if (!f.open(QIODevice::WriteOnly)) return false;
        if (f.write(bytes) != bytes.size()) {
            f.cancelWriting();
            return false;
        }
        return f.commit();
    }

    int FindSection(const QString& folded) const
    {
        for (size_t i = 0; i < lines.size(); ++i)
            if (lines[i].kind == LineKind::Section && lines[i].folded == folded) return int(i);
        return -1;
    }

    int SectionEnd(int header) const
    {
        size_t i = header + 1;
        while (i < lines.size() && lines[i].kind != LineKind::Section) ++i;
        return int(i);
    }

    int FindKey(int header, const QString& folded) const
    {
        for (int i = header + 1, end = SectionEnd(header); i < end; ++i)
            if (lines[i].kind == LineKind::Key && lines[i].folded == folded) return i;
        return -1;
    }

    const Line* Find(const QString& section, const QString& key)
    {
        Refresh();
        const int s = FindSection(section.trimmed().toCaseFolded());
        const int k = s < 0 ? -1 : FindKey(s, key.trimmed().toCaseFolded());
        return k < 0 ? nullptr : &lines[k];
    }

    void Insert(int at, const QString& text)
    {
        if (at > 0 && lines[at - 1].eol.isEmpty()) lines[at - 1].eol = newline;
        lines.insert(lines.begin() + at, MakeLine(text, newline));
    }

    // A new section goes to the end of the file, after a blank line unless the file is
    // empty or already ends with a blank line.
    int AppendSection(const QString& name)
    {
        if (!lines.empty() && !lines.back().text.trimmed().isEmpty())
            Insert(int(lines.size()), QString());
        Insert(int(lines.size()), '[' + name + ']');
        return int(lines.size()) - 1;
    }

    void Write(const QString& section, const QString& key, const QString& value)
    {
        Refresh();
        if (tooLarge) return;
        const QString sec = OneLine(section).trimmed();
        const QString k = OneLine(key).trimmed();
        const QString v = OneLine(value);
        int s = FindSection(sec.toCaseFolded());
        if (s < 0) s = AppendSection(sec);
        const int at = FindKey(s, k.toCaseFolded());
        if (at >= 0) {
            lines[at] = MakeLine(lines[at].name + '=' + v, lines[at].eol);
        } else {
            int last = s;  // after the section's last key line
            for (int i = s + 1, end = SectionEnd(s); i < end; ++i)
                if (lines[i].kind == LineKind::Key) last = i;
            Insert(last + 1, k + '=' + v);
        }
        Flush();
    }

    template <class Pred>
    void RemoveLines(Pred remove)
    {
        const size_t before = lines.size();
        std::vector<Line> kept;
        kept.reserve(before);
        for (size_t i = 0; i < lines.size(); ++i)
            if (!remove(i)) kept.push_back(std::move(lines[i]));
        lines = std::move(kept);
        if (lines.size() != before) Flush();
    }
};

TIniFile::TIniFile(const QString& fileName) : d(std::make_unique<Impl>())
{
    d->fileName = fileName;
    d->path = fs::path(QFile::encodeName(fileName).toStdString());
}

TIniFile::~TIniFile()
{
    if (d->batch > 0) {
        d->batch = 1;
        EndBatch();
    }
}

TIniFile::TIniFile(const QByteArray& bytes, InMemory) : d(std::make_unique<Impl>())
{
    d->inMemory = true;
    d->tooLarge = uintmax_t(bytes.size()) > kMaxFileSize;
    d->Load(Stamp{}, d->tooLarge ? QByteArray() : bytes);
}

QString TIniFile::FileName() const { return d->fileName; }

QByteArray TIniFile::Contents() const
{
    d->Refresh();
    return d->Serialize();
}

QString TIniFile::ReadString(const QString& section, const QString& key, const QString& def) const
{
    const Line* l = d->Find(section, key);
    return l ? l->value : def;
}

int TIniFile::ReadInteger(const QString& section, const QString& key, int def) const
{
    return StrToIntDef(ReadString(section, key, QString()), def);
}

double TIniFile::ReadFloat(const QString& section, const QString& key, double def) const
{
    return StrToFloatDef(ReadString(section, key, QString()), def);
}

bool TIniFile::ReadBool(const QString& section, const QString& key, bool def) const
{
    return ReadInteger(section, key, def ? 1 : 0) != 0;
}

void TIniFile::WriteString(const QString& section, const QString& key, const QString& value)
{
    d->Write(section, key, value);
}

void TIniFile::WriteInteger(const QString& section, const QString& key, int value)
{
    d->Write(section, key, QString::number(value));
}

void TIniFile::WriteFloat(const QString& section, const QString& key, double value)
{
    d->Write(section, key, FloatToStr(value));
}

void TIniFile::WriteBool(const QString& section, const QString& key, bool value)
{
    d->Write(section, key, value ? "1" : "0");
}

QStringList TIniFile::ReadSections() const
{
    d->Refresh();
    QStringList names, folded;
    for (const Line& l : d->lines)
        if (l.kind == LineKind::Section && !folded.contains(l.folded)) {
            names << l.name;
            folded << l.folded;
        }
    return names;
}

QStringList TIniFile::ReadSection(const QString& section) const
{
    d->Refresh();
    QStringList keys, folded;
    const int s = d->FindSection(section.trimmed().toCaseFolded());
    if (s < 0) return keys;
    for (int i = s + 1, end = d->SectionEnd(s); i < end; ++i) {
        const Line& l = d->lines[i];
        if (l.kind == LineKind::Key && !folded.contains(l.folded)) {
            keys << l.name;
            folded << l.folded;
        }
    }
    return keys;
}

bool TIniFile::SectionExists(const QString& section) const
{
    d->Refresh();
    return d->FindSection(section.trimmed().toCaseFolded()) >= 0;
}

bool TIniFile::ValueExists(const QString& section, const QString& key) const
{
    return d->Find(section, key) != nullptr;
}

// Every section of that name goes, with all its lines up to the next section.
void TIniFile::EraseSection(const QString& section)
{
    d->Refresh();
    if (d->tooLarge) return;
    const QString folded = section.trimmed().toCaseFolded();
    bool inside = false;
    const auto& lines = d->lines;
    d->RemoveLines([&](size_t i) {
        if (lines[i].kind == LineKind::Section) inside = lines[i].folded == folded;
        return inside;
    });
}

void TIniFile::DeleteKey(const QString& section, const QString& key)
{
    d->Refresh();
    if (d->tooLarge) return;
    const int s = d->FindSection(section.trimmed().toCaseFolded());
    if (s < 0) return;
    const int end = d->SectionEnd(s);
    const QString folded = key.trimmed().toCaseFolded();
    const auto& lines = d->lines;
    d->RemoveLines([&](size_t i) {
        return int(i) > s && int(i) < end && lines[i].kind == LineKind::Key && lines[i].folded == folded;
    });
}

void TIniFile::BeginBatch()
{
    if (d->batch == 0) {
        d->Refresh();
        d->dirty = false;
    }
    ++d->batch;
}

void TIniFile::EndBatch()
{
    if (d->batch == 0 || --d->batch > 0) return;
    if (d->dirty) d->Flush();
}
