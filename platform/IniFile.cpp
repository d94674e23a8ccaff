#include "platform/IniFile.h"

#include <QFile>
#include <QHash>
#include <QSet>
#include <QVarLengthArray>
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <vector>

#include "platform/Cp1251.h"
#include "platform/FileStamp.h"
#include "platform/Formats.h"
#include "platform/SafeWrite.h"

namespace fs = std::filesystem;

// The file is kept as its bytes and a list of line entries that point into them, so that
// a rewrite changes nothing but the lines that a write touches, and the parsed form costs
// 16 bytes per section or key line beyond the file itself: runs of other lines (comments,
// blank lines, odd text) share one entry. Names are compared by a hash of their
// case-folded form first and decoded again only when the hash matches.
namespace {

// A larger file is no settings file; it reads as empty and is never rewritten.
constexpr std::uintmax_t kMaxFileSize = 64u << 20;

enum class LineKind : uint8_t { Other, Section, Key };
enum class Eol : uint8_t { None, Lf, CrLf };

struct Line {
    uint32_t begin = 0;  // offset of the text in the file's bytes or in the edits
    uint32_t size = 0;   // bytes of the text; a run of other lines includes their breaks
    uint32_t hash = 0;   // of the case-folded name of a section or key line
    LineKind kind = LineKind::Other;
    Eol eol = Eol::None;  // after the (last) line
    bool edited = false;  // the text is in the edits, not in the file's bytes
};
static_assert(sizeof(Line) == 16);

// What a line says, decoded.
struct Parsed {
    LineKind kind = LineKind::Other;
    QString name;  // section name or key, trimmed
    QString value; // trimmed value of a key line
};

// Read through views, so that a name or a value is copied once, and the value only
// when asked for: a name being compared needs none.
Parsed ParseText(QStringView text, bool withValue = true)
{
    Parsed p;
    const QStringView t = text.trimmed();
    const qsizetype close = t.lastIndexOf(u']');
    const qsizetype eq = text.indexOf(u'=');
    if (t.startsWith(u'[') && close > 0) {
        p.kind = LineKind::Section;
        p.name = t.sliced(1, close - 1).trimmed().toString();
    } else if (!t.startsWith(u';') && eq >= 0) {
        p.kind = LineKind::Key;
        p.name = text.first(eq).trimmed().toString();
        if (withValue) p.value = text.sliced(eq + 1).trimmed().toString();
    }
    return p;
}

uint32_t HashOf(const QString& folded) { return uint32_t(qHash(folded)); }

QByteArrayView EolBytes(Eol e)
{
    return e == Eol::CrLf ? QByteArrayView("\r\n") : e == Eol::Lf ? QByteArrayView("\n") : QByteArrayView();
}

Line MakeEntry(uint32_t begin, uint32_t size, Eol eol, const QString& text, bool edited)
{
    Parsed p = ParseText(text, false);
    Line l;
    l.begin = begin;
    l.size = size;
    l.kind = p.kind;
    l.eol = eol;
    l.edited = edited;
    if (p.kind != LineKind::Other) l.hash = HashOf(std::move(p.name).toCaseFolded());
    return l;
}

bool AsciiSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

QByteArrayView Trimmed(QByteArrayView v)
{
    while (!v.isEmpty() && AsciiSpace(v.front())) v = v.sliced(1);
    while (!v.isEmpty() && AsciiSpace(v.back())) v.chop(1);
    return v;
}

// MakeEntry's kind and hash for a line of ASCII bytes, read from the bytes themselves:
// a large file is mostly such lines, and decoding each costs more than the rest of the
// parse. False (nothing set) for any other line.
bool AsciiEntry(QByteArrayView view, Line& l)
{
    for (char c : view)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    const QByteArrayView t = Trimmed(view);
    const qsizetype close = t.lastIndexOf(']');
    const qsizetype eq = view.indexOf('=');
    QByteArrayView name;
    if (t.startsWith('[') && close > 0) {
        l.kind = LineKind::Section;
        name = Trimmed(t.sliced(1, close - 1));
    } else if (!t.startsWith(';') && eq >= 0) {
        l.kind = LineKind::Key;
        name = Trimmed(view.first(eq));
    } else {
        l.kind = LineKind::Other;
        return true;
    }
    QVarLengthArray<char16_t, 64> folded(name.size());
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char c = name[i];
        folded[i] = char16_t(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    }
    l.hash = uint32_t(qHash(QStringView(folded.data(), folded.size())));
    return true;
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
        const Eol eol = last ? Eol::None : end < nl ? Eol::CrLf : Eol::Lf;
        const QByteArrayView view = QByteArrayView(bytes).sliced(start, end - start);
        Line l;
        l.begin = uint32_t(start);
        l.size = uint32_t(end - start);
        l.eol = eol;
        // without '[' or '=' a line is neither a section nor a key: no need to decode it
        const bool plain = !view.contains('[') && !view.contains('=');
        if (!plain && !AsciiEntry(view, l))
            l = MakeEntry(uint32_t(start), uint32_t(end - start), eol, cp1251::ToUnicode(view.toByteArray()), false);
        Line* prev = lines.empty() ? nullptr : &lines.back();
        if (l.kind == LineKind::Other && prev && prev->kind == LineKind::Other && !prev->edited) {
            prev->size = uint32_t(end - prev->begin);
            prev->eol = eol;
        } else {
            lines.push_back(l);
        }
        start = nl + 1;
    }
    return lines;
}

// The keys a many-key read asks for, found by the hash of their folded names.
class WantedKeys {
public:
    explicit WantedKeys(const QStringList& keys)
    {
        for (int i = 0; i < keys.size(); ++i) {
            folded_ << keys[i].trimmed().toCaseFolded();
            byHash_.insert(HashOf(folded_.back()), i);
        }
    }
    int Count() const { return int(folded_.size()); }
    // The indices of the asked keys that a key line of this hash and name may be.
    template <class Name, class Take>
    void Match(uint32_t hash, Name&& name, Take&& take) const
    {
        auto it = byHash_.constFind(hash);
        if (it == byHash_.cend()) return;
        const QString folded = name().toCaseFolded();
        for (; it != byHash_.cend() && it.key() == hash; ++it)
            if (folded_[it.value()] == folded) take(it.value());
    }

private:
    QStringList folded_;
    QMultiHash<uint32_t, int> byHash_;
};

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
    QByteArray edits;         // the texts of lines that writes made, cp1251
    Eol newline = Eol::CrLf;
    TFileStamp stamp;
    bool loaded = false;
    bool inMemory = false;
    bool tooLarge = false;
    int batch = 0;
    bool dirty = false;
    bool writeFailed = false;

    void Load(const TFileStamp& now, const QByteArray& bytes)
    {
        stamp = now;
        loaded = true;
        if (bytes == raw && edits.isEmpty()) return;
        raw = bytes;
        edits.clear();
        lines = Parse(raw);
        newline = Eol::CrLf;
        for (const Line& l : lines)
            if (l.eol != Eol::None) {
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
        const TFileStamp now = FileStampOf(path);
        tooLarge = now.exists && now.size > kMaxFileSize;
        if (!now.exists || tooLarge) {
            Load(now, QByteArray());
            return;
        }
        if (loaded && now == stamp) return;
        Load(now, ReadBytes(fileName));
    }

    QByteArrayView Bytes(const Line& l) const
    {
        return QByteArrayView(l.edited ? edits : raw).sliced(l.begin, l.size);
    }

    // Decoded straight from the held bytes, without a copy of them.
    QString Text(const Line& l) const
    {
        const QByteArrayView b = Bytes(l);
        return cp1251::ToUnicode(QByteArray::fromRawData(b.data(), b.size()));
    }
    Parsed Read(const Line& l) const { return ParseText(Text(l)); }

    // The last line of an entry: a run of other lines ends with it.
    QString LastLineText(const Line& l) const
    {
        const QByteArrayView b = Bytes(l);
        const qsizetype nl = b.lastIndexOf('\n');
        return cp1251::ToUnicode(b.sliced(nl + 1).toByteArray());
    }

    Line Made(const QString& text, Eol eol)
    {
        const QByteArray bytes = cp1251::FromUnicode(text);
        const auto begin = uint32_t(edits.size());
        edits += bytes;
        return MakeEntry(begin, uint32_t(bytes.size()), eol, text, true);
    }

    QByteArray Serialize() const
    {
        QByteArray out;
        qsizetype total = 0;
        for (const Line& l : lines) total += l.size + 2;
        out.reserve(total);
        for (const Line& l : lines) {
            out.append(Bytes(l));
            out.append(EolBytes(l.eol));
        }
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
            Load(TFileStamp{}, bytes);
        } else if (WriteFile(bytes)) {
            // what the file holds now: characters outside the code page became '?'
            raw.clear();
            Load(FileStampOf(path), bytes);
        } else {
            writeFailed = true;
            loaded = false;  // forget the change: the next read loads the file
            raw.clear();
            edits.clear();
            lines.clear();
        }
    }

    // Never in place: a file is replaced whole by one written beside it, or left alone.
    bool WriteFile(const QByteArray& bytes) const
    {
        if (fileName.isEmpty()) return false;
        std::error_code ec;
        if (fs::exists(path, ec) && !fs::is_regular_file(path, ec)) return false;
        if (QFile::exists(fileName) && !QFile(fileName).open(QIODevice::ReadWrite | QIODevice::ExistingOnly))
            return false;
        return WriteWholeFile(fileName, bytes);
    }

    bool Named(const Line& l, LineKind kind, const QString& folded, uint32_t hash) const
    {
        return l.kind == kind && l.hash == hash && ParseText(Text(l), false).name.toCaseFolded() == folded;
    }

    int FindSection(const QString& folded) const
    {
        const uint32_t hash = HashOf(folded);
        for (size_t i = 0; i < lines.size(); ++i)
            if (Named(lines[i], LineKind::Section, folded, hash)) return int(i);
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
        const uint32_t hash = HashOf(folded);
        for (int i = header + 1, end = SectionEnd(header); i < end; ++i)
            if (Named(lines[i], LineKind::Key, folded, hash)) return i;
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
        if (at > 0 && lines[at - 1].eol == Eol::None) lines[at - 1].eol = newline;
        lines.insert(lines.begin() + at, Made(text, newline));
    }

    // A new section goes to the end of the file, after a blank line unless the file is
    // empty or already ends with a blank line.
    int AppendSection(const QString& name)
    {
        if (!lines.empty() && !LastLineText(lines.back()).trimmed().isEmpty())
            Insert(int(lines.size()), QString());
        Insert(int(lines.size()), '[' + name + ']');
        return int(lines.size()) - 1;
    }

    void Write(const QString& section, const QString& key, const QString& value)
    {
        Refresh();
        if (tooLarge) {
            writeFailed = true;
            return;
        }
        const QString sec = OneLine(section).trimmed();
        const QString k = OneLine(key).trimmed();
        const QString v = OneLine(value);
        int s = FindSection(sec.toCaseFolded());
        if (s < 0) s = AppendSection(sec);
        const int at = FindKey(s, k.toCaseFolded());
        if (at >= 0) {
            lines[at] = Made(Read(lines[at]).name + '=' + v, lines[at].eol);
        } else {
            int last = s;  // after the section's last key line
            for (int i = s + 1, end = SectionEnd(s); i < end; ++i)
                if (lines[i].kind == LineKind::Key) last = i;
            Insert(last + 1, k + '=' + v);
        }
        Flush();
    }

    Values SectionValues(size_t header, const WantedKeys& wanted, size_t* end) const;

    // The names of the lines of one kind in [from, to), each folded name once.
    QStringList Names(LineKind kind, size_t from, size_t to) const
    {
        QStringList names;
        QSet<QString> seen;
        for (size_t i = from; i < to; ++i) {
            if (lines[i].kind != kind) continue;
            const QString name = Read(lines[i]).name;
            const QString folded = name.toCaseFolded();
            if (seen.contains(folded)) continue;
            seen.insert(folded);
            names << name;
        }
        return names;
    }

    template <class Pred>
    void RemoveLines(Pred remove)
    {
        const size_t before = lines.size();
        std::vector<Line> kept;
        kept.reserve(before);
        for (size_t i = 0; i < lines.size(); ++i)
            if (!remove(i)) kept.push_back(lines[i]);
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
    d->Load(TFileStamp{}, d->tooLarge ? QByteArray() : bytes);
}

QString TIniFile::FileName() const { return d->fileName; }

bool TIniFile::WriteFailed() const { return d->writeFailed; }

QByteArray TIniFile::Contents() const
{
    d->Refresh();
    return d->Serialize();
}

QString TIniFile::ReadString(const QString& section, const QString& key, const QString& def) const
{
    const Line* l = d->Find(section, key);
    return l ? d->Read(*l).value : def;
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
    return d->Names(LineKind::Section, 0, d->lines.size());
}

QStringList TIniFile::ReadSection(const QString& section) const
{
    d->Refresh();
    const int s = d->FindSection(section.trimmed().toCaseFolded());
    if (s < 0) return QStringList();
    return d->Names(LineKind::Key, size_t(s) + 1, size_t(d->SectionEnd(s)));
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

// The first value of each wanted key in the section whose header is line `header`.
TIniFile::Values TIniFile::Impl::SectionValues(size_t header, const WantedKeys& wanted, size_t* end) const
{
    Values values(size_t(wanted.Count()));
    int missing = wanted.Count();
    size_t i = header + 1;
    for (; i < lines.size() && lines[i].kind != LineKind::Section; ++i) {
        if (lines[i].kind != LineKind::Key || missing == 0) continue;
        Parsed p;
        wanted.Match(
            lines[i].hash, [&] { return (p = Read(lines[i])).name; },
            [&](int k) {
                if (values[size_t(k)]) return;
                values[size_t(k)] = p.value;
                --missing;
            });
        if (missing == 0 && !end) break;
    }
    if (end) *end = i;
    return values;
}

TIniFile::Values TIniFile::ReadValues(const QString& section, const QStringList& keys) const
{
    d->Refresh();
    const int s = d->FindSection(section.trimmed().toCaseFolded());
    if (s < 0) return Values(size_t(keys.size()));
    return d->SectionValues(size_t(s), WantedKeys(keys), nullptr);
}

void TIniFile::ForEachSection(const QStringList& keys,
                              const std::function<bool(const QString& section, const Values& values)>& visit) const
{
    d->Refresh();
    const WantedKeys wanted(keys);
    QSet<QString> seen;
    size_t i = 0;
    while (i < d->lines.size() && d->lines[i].kind != LineKind::Section) ++i;
    while (i < d->lines.size()) {
        const QString name = d->Read(d->lines[i]).name;
        const bool first = !seen.contains(name.toCaseFolded());
        seen.insert(name.toCaseFolded());
        size_t next = i + 1;
        if (!first) {
            while (next < d->lines.size() && d->lines[next].kind != LineKind::Section) ++next;
        } else if (!visit(name, d->SectionValues(i, wanted, &next))) {
            return;
        }
        i = next;
    }
}

// Every section of that name goes, with all its lines up to the next section.
void TIniFile::EraseSection(const QString& section)
{
    d->Refresh();
    if (d->tooLarge) {
        d->writeFailed = true;
        return;
    }
    const QString folded = section.trimmed().toCaseFolded();
    const uint32_t hash = HashOf(folded);
    bool inside = false;
    const auto& lines = d->lines;
    d->RemoveLines([&](size_t i) {
        if (lines[i].kind == LineKind::Section)
            inside = d->Named(lines[i], LineKind::Section, folded, hash);
        return inside;
    });
}

void TIniFile::DeleteKey(const QString& section, const QString& key)
{
    d->Refresh();
    if (d->tooLarge) {
        d->writeFailed = true;
        return;
    }
    const int s = d->FindSection(section.trimmed().toCaseFolded());
    if (s < 0) return;
    const int end = d->SectionEnd(s);
    const QString folded = key.trimmed().toCaseFolded();
    const uint32_t hash = HashOf(folded);
    const auto& lines = d->lines;
    d->RemoveLines([&](size_t i) {
        return int(i) > s && int(i) < end && d->Named(lines[i], LineKind::Key, folded, hash);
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

namespace {

bool PlainKey(const QString& key)
{
    return !key.isEmpty() && !key.startsWith(';') && !key.startsWith('[') && !key.contains('=');
}

} // namespace

// As Write per entry: an existing key line of the section is updated in place, a new
// key follows the section's last key line - so the new ones, in order, follow the last
// of the lines that were there.
bool TIniFile::WriteStrings(const QString& section,
                            const std::function<bool(QString& key, QString& value)>& next)
{
    Impl& m = *d;
    m.Refresh();
    if (m.tooLarge) {
        m.writeFailed = true;
        return true;
    }
    std::vector<std::pair<QString, QString>> entries;
    for (QString key, value; next(key, value);) {
        key = OneLine(key).trimmed();
        if (!PlainKey(key)) return false;
        entries.emplace_back(std::move(key), OneLine(value));
    }
    if (entries.empty()) return true;
    const QString sec = OneLine(section).trimmed();
    int s = m.FindSection(sec.toCaseFolded());
    if (s < 0) s = m.AppendSection(sec);
    QHash<QString, int> existing;
    int last = s;
    for (int i = s + 1, end = m.SectionEnd(s); i < end; ++i) {
        if (m.lines[i].kind != LineKind::Key) continue;
        const QString folded = m.Read(m.lines[i]).name.toCaseFolded();
        if (!existing.contains(folded)) existing.insert(folded, i);
        last = i;
    }
    std::vector<Line> added;
    std::vector<QString> addedNames;
    QHash<QString, size_t> addedAt;
    for (auto& [key, value] : entries) {
        const QString folded = key.toCaseFolded();
        if (const auto it = existing.constFind(folded); it != existing.constEnd()) {
            Line& l = m.lines[*it];
            l = m.Made(m.Read(l).name + '=' + value, l.eol);
        } else if (const auto jt = addedAt.constFind(folded); jt != addedAt.constEnd()) {
            added[*jt] = m.Made(addedNames[*jt] + '=' + value, m.newline);
        } else {
            addedAt.insert(folded, added.size());
            addedNames.push_back(key);
            added.push_back(m.Made(key + '=' + value, m.newline));
        }
    }
    if (!added.empty()) {
        if (m.lines[last].eol == Eol::None) m.lines[last].eol = m.newline;
        m.lines.insert(m.lines.begin() + last + 1, added.begin(), added.end());
    }
    m.Flush();
    return true;
}
