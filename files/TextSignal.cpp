#include "files/TextSignal.h"

#include <QFile>
#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/Formats.h"
#include "platform/IniFile.h"
#include "wavelib/Engine.h"

namespace {

constexpr int kSamplesPerStep = 100;
constexpr qsizetype kChunkBytes = 1 << 20;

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
void WriteThroughIni(const QString& fileName, const QString& section, const TSignal& sig,
                     const std::function<void(int)>& progress)
{
    const QChar sep = formats::DecimalSeparator();
    TIniFile ini(fileName);
    int32_t k = 0;
    ini.WriteStrings(section, [&](QString& key, QString& value) {
        if (k >= sig.Count) return false;
        key = NumberText(KeyOf(sig, k), sep);
        value = NumberText(sig.Data[k], sep);
        Report(progress, k++);
        return true;
    });
}

// The line ending that the INI writer gave the line it wrote last.
QByteArray LastLineEnding(const QString& fileName)
{
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly) || f.size() < 2) return "\r\n";
    f.seek(f.size() - 2);
    return f.read(2) == "\r\n" ? QByteArray("\r\n") : QByteArray("\n");
}

constexpr int kEntryMax = 2 * kGeneralTextMax + 3;

char* PutEntry(char* p, const TSignal& sig, int32_t k, const QByteArray& eol, char sep)
{
    p = PutGeneralText(p, KeyOf(sig, k), sep);
    *p++ = '=';
    p = PutGeneralText(p, sig.Data[k], sep);
    return std::copy(eol.begin(), eol.end(), p);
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
// line before the section and the file's line ending.
void WriteTextSignal(const QString& fileName, const QString& section, const TSignal& sig,
                     const std::function<void(int)>& progress)
{
    if (sig.Count <= 0 || !sig.Data) return;
    const QString name = OneLine(section);
    const QChar separator = formats::DecimalSeparator();
    {
        TIniFile probe(fileName);
        if (probe.SectionExists(name) || !DistinctKeys(sig) || !AsciiSeparator(separator)) {
            WriteThroughIni(fileName, name, sig, progress);
            return;
        }
        const QString first = FloatToStr(KeyOf(sig, 0));
        probe.WriteFloat(name, first, sig.Data[0]);
        if (!probe.ValueExists(name, first)) return;  // not writable: nothing is kept
    }
    Report(progress, 0);
    const QByteArray eol = LastLineEnding(fileName);
    const char sep = char(separator.unicode());
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append)) return;
    std::vector<char> chunk(size_t(kChunkBytes + kEntryMax));
    char* const begin = chunk.data();
    char* p = begin;
    for (int32_t k = 1; k < sig.Count; ++k) {
        p = PutEntry(p, sig, k, eol, sep);
        if (p - begin >= kChunkBytes) {
            file.write(begin, p - begin);
            p = begin;
        }
        Report(progress, k);
    }
    file.write(begin, p - begin);
}
