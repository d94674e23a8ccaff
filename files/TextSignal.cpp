#include "files/TextSignal.h"

#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <algorithm>
#include <cmath>
#include <cstring>

#include "files/OrderedRuns.h"
#include "platform/Formats.h"
#include "platform/IniFile.h"
#include "platform/SafeWrite.h"
#include "wavelib/Engine.h"

namespace {

constexpr int kSamplesPerStep = 100;

bool TimeRecord(const TSignal& sig) { return sig.SampleRate != 0; }

double KeyOf(const TSignal& sig, int32_t k)
{
    return TimeRecord(sig) ? k / static_cast<double>(sig.SampleRate)
                           : k * static_cast<double>(sig.XStep);
}

// Every key is different when the x step is a finite non-zero number: consecutive x
// values then differ far beyond the 15 digits they are written with.
bool DistinctKeys(const TSignal& sig)
{
    const float step = TimeRecord(sig) ? sig.SampleRate : sig.XStep;
    return std::isfinite(step) && step != 0;
}

QString OneLine(QString text)
{
    text.replace('\r', ' ').replace('\n', ' ');
    return text.trimmed();
}

void Report(const std::function<void(int)>& progress, int32_t k)
{
    if (progress && (k + 1) % kSamplesPerStep == 0) progress((k + 1) / kSamplesPerStep);
}

// The fast number texts are bytes; a separator outside ASCII is left to FloatToStr and
// the INI writer, which put it in the file's code page.
bool AsciiSeparator(QChar sep) { return sep.unicode() < 0x80; }

QString NumberText(double x, QChar sep)
{
    if (!AsciiSeparator(sep)) return FloatToStr(x);
    char buf[kGeneralTextMax];
    return QString::fromLatin1(buf, PutGeneralText(buf, x, char(sep.unicode())) - buf);
}

// Through the INI writer, for a section that already holds entries or keys that repeat:
// their lines are updated in place.
void WriteThroughIni(TIniFile& ini, const QString& section, const TSignal& sig,
                     const std::function<void(int)>& progress)
{
    const QChar sep = formats::DecimalSeparator();
    int32_t k = 0;
    ini.WriteStrings(section, [&](QString& key, QString& value) {
        if (k >= sig.Count) return false;
        key = NumberText(KeyOf(sig, k), sep);
        value = NumberText(sig.Data[k], sep);
        Report(progress, k++);
        return true;
    });
}

// The line ending that the INI writer gave the line it wrote last, as two bytes of which
// `size` count: one store per entry.
struct TLineEnd {
    char bytes[2];
    int size;
};

TLineEnd LastLineEnd(const QByteArray& bytes)
{
    return bytes.endsWith("\r\n") || bytes.size() < 2 ? TLineEnd{{'\r', '\n'}, 2} : TLineEnd{{'\n', 0}, 1};
}

// As the INI reader: a larger file is no INI file and is never replaced.
constexpr qint64 kMaxIniBytes = qint64(64) << 20;

QByteArray Existing(const QString& fileName)
{
    QFile f(fileName);
    return f.open(QIODevice::ReadOnly) ? f.read(kMaxIniBytes) : QByteArray();
}

constexpr int kEntryMax = 2 * kGeneralTextMax + 3;

char* PutEntry(char* p, const TSignal& sig, int32_t k, TLineEnd eol, char sep)
{
    p = PutGeneralText(p, KeyOf(sig, k), sep);
    *p++ = '=';
    p = PutGeneralText(p, sig.Data[k], sep);
    std::memcpy(p, eol.bytes, 2);
    return p + eol.size;
}

// Progress for samples begin .. end - 1, all of them written.
void ReportWritten(const std::function<void(int)>& progress, int32_t begin, int32_t end)
{
    if (!progress) return;
    for (int32_t j = begin / kSamplesPerStep + 1; j <= end / kSamplesPerStep; ++j) progress(j);
}

// Samples 1 .. Count - 1 appended to the open file: two numbers a sample cost several
// times what writing their bytes costs, so runs of entries are made on several cores
// while the calling thread writes the oldest. False when a write fails.
constexpr int32_t kRunSamples = 16384;
constexpr int kThreadsMax = 8;

bool AppendEntries(QIODevice& file, const TSignal& sig, TLineEnd eol, char sep,
                   const std::function<void(int)>& progress)
{
    const auto begin = [](int r) { return int32_t(1 + int64_t(r) * kRunSamples); };
    const auto end = [&](int r) { return int32_t(std::min<int64_t>(begin(r) + int64_t(kRunSamples), sig.Count)); };
    const int runs = int((int64_t(sig.Count) - 1 + kRunSamples - 1) / kRunSamples);
    if (runs == 0) return true;
    const int threads = int(std::clamp(QThread::idealThreadCount(), 1, kThreadsMax));
    return MakeInOrder(
        runs, size_t(end(0) - begin(0)) * kEntryMax, threads,
        [&](int r, char* out) {
            char* p = out;
            for (int32_t k = begin(r); k < end(r); ++k) p = PutEntry(p, sig, k, eol, sep);
            return size_t(p - out);
        },
        [&](int r, const char* text, size_t size) {
            if (file.write(text, qint64(size)) != qint64(size)) return false;
            ReportWritten(progress, begin(r), end(r));
            return true;
        });
}

} // namespace

QString TextSectionName(int i, const TSignal& sig, const QString& sweep)
{
    const QString head = QStringLiteral("CH") + QString::number(i);
    const QString scale = QStringLiteral(", шкала:") + sig.EdIzm;
    if (TimeRecord(sig)) return head + QStringLiteral(" = развертка:") + sweep + scale;
    const double band = sig.Count * static_cast<double>(sig.XStep);
    return head + QStringLiteral(" = полоса:") + FormatWithPrefix(band, 6, true) +
           QStringLiteral("Гц") + scale;
}

// A new section is the file's last: the INI writer puts it at the end and every new key
// after the one before, so after its first entry the others are plain lines appended
// to the file. The first entry goes through the INI writer, which settles the blank
// line before the section and the file's line ending. The file is built in memory and
// replaced whole, so that a failed write keeps what it held.
bool WriteTextSignal(const QString& fileName, const QString& section, const TSignal& sig,
                     const std::function<void(int)>& progress)
{
    if (sig.Count <= 0 || !sig.Data) return true;
    const QString name = OneLine(section);
    const QChar separator = formats::DecimalSeparator();
    if (QFile::exists(fileName) && !QFile(fileName).open(QIODevice::ReadWrite | QIODevice::ExistingOnly))
        return false;  // a read-only file stays as it is
    if (QFileInfo(fileName).size() > kMaxIniBytes) return false;
    TIniFile ini(Existing(fileName), TIniFile::InMemory{});
    const QString first = FloatToStr(KeyOf(sig, 0));
    const bool throughIni = ini.SectionExists(name) || !DistinctKeys(sig) || !AsciiSeparator(separator);
    if (throughIni)
        WriteThroughIni(ini, name, sig, progress);
    else
        ini.WriteFloat(name, first, sig.Data[0]);
    if (!ini.ValueExists(name, first)) return false;  // no INI file of ours: never replaced
    const QByteArray head = ini.Contents();
    TSafeFile file(fileName);
    if (!file.Open() || file.write(head) != head.size()) return false;
    if (throughIni) return file.Commit();
    Report(progress, 0);
    if (!AppendEntries(file, sig, LastLineEnd(head), char(separator.unicode()), progress)) return false;
    return file.Commit();
}
