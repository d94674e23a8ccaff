/*
 * Turns channel records into one text table, row by row over the sample index. WriteCsvTable first
 * drops the channels it cannot read, then settles once whether the rest share an x axis, and
 * AppendRow lays out every row by that answer. CsvHeader works out the same answer from the same
 * list, so header and rows agree in their columns. Text gathers in a chunk that goes to the
 * TSafeFile when full, and a failed write returns before Commit.
 */
#include "files/CsvTable.h"

#include <algorithm>
#include <charconv>

#include "platform/SafeWrite.h"

#include "wavelib/Engine.h"

namespace {

constexpr qsizetype kChunkBytes = 1 << 20;

// The sampling rate decides the axis: nonzero means seconds at 1 / SampleRate apart, zero means
// hertz at XStep apart.
bool TimeRecord(const TSignal& sig) { return sig.SampleRate != 0; }

double XOf(const TSignal& sig, int32_t k)
{
    // Computed from the index instead of by adding steps, so rounding does not build up: origin 0,
    // rate 1000 and k = 5 give 0.005.
    return TimeRecord(sig) ? sig.XOrigin + k / static_cast<double>(sig.SampleRate)
                           : sig.XOrigin + k * static_cast<double>(sig.XStep);
}

bool SameAxis(const TSignal& a, const TSignal& b)
{
    // Compared exactly, since one column must be right for both records. Count is left out:
    // records of different lengths can share an axis.
    return TimeRecord(a) == TimeRecord(b) && a.SampleRate == b.SampleRate &&
           a.XStep == b.XStep && a.XOrigin == b.XOrigin;
}

bool SharedAxis(const std::vector<TCsvChannel>& channels)
{
    return std::all_of(channels.begin(), channels.end(), [&](const TCsvChannel& c) {
        return SameAxis(*c.Record, *channels.front().Record);
    });
}

// A field with a separator, a quote or a line break is quoted, its quotes doubled.
QByteArray Field(const QString& text)
{
    QByteArray bytes = text.toUtf8();
    if (!bytes.contains(',') && !bytes.contains('"') && !bytes.contains('\n') && !bytes.contains('\r'))
        return bytes;
    // Doubling comes before the outer quotes are added, or those would be doubled too: a"b becomes
    // "a""b".
    bytes.replace("\"", "\"\"");
    return '"' + bytes + '"';
}

QString XName(const TSignal& sig, const QString& suffix)
{
    return TimeRecord(sig) ? QStringLiteral("Время") + suffix + QStringLiteral(" (с)")
                           : QStringLiteral("Частота") + suffix + QStringLiteral(" (Гц)");
}

QString ValueName(const TCsvChannel& c)
{
    const QString unit = c.Record->EdIzm.trimmed();
    const QString name = QStringLiteral("Канал ") + QString::number(c.Index + 1);
    return unit.isEmpty() ? name : name + QStringLiteral(" (") + unit + ')';
}

template <class T>
void Append(QByteArray& out, T x)
{
    // The shortest text that reads back to the same double takes at most 24 characters. T matters:
    // 0.1f gives 0.1, but widened to double it would give 0.10000000149011612.
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, x);
    out.append(buf, r.ptr - buf);
}

void AppendRow(QByteArray& out, const std::vector<TCsvChannel>& channels, bool shared,
               const TSignal& longest, int32_t k)
{
    bool lead = true;
    const auto next = [&] {
        if (!lead) out += ',';
        lead = false;
    };
    if (shared) {
        next();
        Append(out, XOf(longest, k));
    }
    for (const TCsvChannel& c : channels) {
        // Past a record's end the separators are still written, so later channels stay in their
        // columns.
        const bool has = k < c.Record->Count;
        if (!shared) {
            next();
            if (has) Append(out, XOf(*c.Record, k));
        }
        next();
        if (has) Append(out, c.Record->Data[k]);
    }
    out += "\r\n";
}

} // namespace

QByteArray CsvNumber(double x)
{
    QByteArray out;
    Append(out, x);
    return out;
}

QByteArray CsvNumber(float x)
{
    QByteArray out;
    Append(out, x);
    return out;
}

QByteArray CsvHeader(const std::vector<TCsvChannel>& channels)
{
    if (channels.empty()) return {};
    const bool shared = SharedAxis(channels);
    QList<QByteArray> fields;
    if (shared) fields << Field(XName(*channels.front().Record, QString()));
    for (const TCsvChannel& c : channels) {
        if (!shared) fields << Field(XName(*c.Record, ' ' + QString::number(c.Index + 1)));
        fields << Field(ValueName(c));
    }
    return fields.join(',') + "\r\n";
}

bool WriteCsvTable(const QString& fileName, const std::vector<TCsvChannel>& channels,
                   const std::function<void(int)>& progress)
{
    std::vector<TCsvChannel> present;
    // A record with a positive Count but no Data is dropped, because AppendRow would read through
    // the null pointer; an empty record stays and gets its header fields.
    std::copy_if(channels.begin(), channels.end(), std::back_inserter(present),
                 [](const TCsvChannel& c) { return c.Record && (c.Record->Data || c.Record->Count <= 0); });
    TSafeFile file(fileName);
    if (present.empty() || !file.Open()) return false;
    const bool shared = SharedAxis(present);
    const TSignal& longest = *std::max_element(present.begin(), present.end(),
        [](const TCsvChannel& a, const TCsvChannel& b) { return a.Record->Count < b.Record->Count; })->Record;
    const int32_t rows = std::max(longest.Count, 0);
    QByteArray chunk = CsvHeader(present);
    chunk.reserve(kChunkBytes + 4096);
    int shown = -1;
    for (int32_t k = 0; k < rows; ++k) {
        AppendRow(chunk, present, shared, longest, k);
        if (chunk.size() < kChunkBytes) continue;
        if (file.write(chunk) != chunk.size()) return false;
        chunk.clear();
        // Widened to 64 bits because (k + 1) * 100 overflows int32_t from row 21,474,837 on.
        const int percent = int(int64_t(k + 1) * 100 / rows);
        if (progress && percent != shown) progress(shown = percent);
    }
    // Writes what the last full chunk left over; for a small table this is the only write. The 100
    // below comes before Commit, so it does not yet mean success.
    if (file.write(chunk) != chunk.size()) return false;
    if (progress) progress(100);
    return file.Commit();
}
