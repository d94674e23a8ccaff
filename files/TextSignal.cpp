#include "files/TextSignal.h"

#include <QFile>
#include <algorithm>
#include <charconv>
#include <cmath>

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

// Through the INI writer, for a section that already holds entries or keys that repeat:
// their lines are updated in place.
void WriteThroughIni(const QString& fileName, const QString& section, const TSignal& sig,
                     const std::function<void(int)>& progress)
{
    TIniFile ini(fileName);
    int32_t k = 0;
    ini.WriteStrings(section, [&](QString& key, QString& value) {
        if (k >= sig.Count) return false;
        key = FloatToStr(KeyOf(sig, k));
        value = FloatToStr(sig.Data[k]);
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

void AppendEntry(QByteArray& out, const TSignal& sig, int32_t k, const QByteArray& eol, char sep)
{
    AppendGeneralText(out, KeyOf(sig, k), sep);
    out += '=';
    AppendGeneralText(out, sig.Data[k], sep);
    out += eol;
}

} // namespace

namespace {

// 15 significant digits of |x| > 0, halves away from zero, trailing zeros dropped, from
// its 17-digit nearest rounding: the digits after the 15th tell the rounding unless they
// read "50", which may be an exact tie or may stand for a value just above or below it.
// False in that case, for the exact text.
bool FifteenDigits(double a, char (&digits)[17], int& n, int& exp10)
{
    char buf[40];
    const auto r = std::to_chars(buf, buf + sizeof buf, a, std::chars_format::scientific, 16);
    if (buf[16] == '5' && buf[17] == '0') return false;
    std::from_chars(buf + 19 + (buf[19] == '+'), r.ptr, exp10);
    digits[0] = buf[0];
    std::copy(buf + 2, buf + 16, digits + 1);
    n = 15;
    if (buf[16] >= '5') {
        int i = 14;
        while (i >= 0 && digits[i] == '9') digits[i--] = '0';
        if (i >= 0) {
            ++digits[i];
        } else {
            digits[0] = '1';
            ++exp10;
        }
    }
    while (n > 1 && digits[n - 1] == '0') --n;
    return true;
}

} // namespace

void AppendGeneralText(QByteArray& out, double x, char sep)
{
    char digits[17];
    int n = 0, exp10 = 0;
    if (!std::isfinite(x) || x == 0 || !FifteenDigits(std::fabs(x), digits, n, exp10)) {
        out += FloatToStr(x).toLatin1();
        return;
    }
    if (x < 0) out += '-';
    if (exp10 < -5 || exp10 >= 15) {
        out += digits[0];
        if (n > 1) {
            out += sep;
            out.append(digits + 1, n - 1);
        }
        out += 'E';
        out += QByteArray::number(exp10);
    } else if (exp10 < 0) {
        out += '0';
        out += sep;
        out.append(-exp10 - 1, '0');
        out.append(digits, n);
    } else {
        const int whole = exp10 + 1;
        out.append(digits, std::min(n, whole));
        if (n < whole) out.append(whole - n, '0');
        if (n > whole) {
            out += sep;
            out.append(digits + whole, n - whole);
        }
    }
}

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
    {
        TIniFile probe(fileName);
        if (probe.SectionExists(name) || !DistinctKeys(sig)) {
            WriteThroughIni(fileName, name, sig, progress);
            return;
        }
        const QString first = FloatToStr(KeyOf(sig, 0));
        probe.WriteFloat(name, first, sig.Data[0]);
        if (!probe.ValueExists(name, first)) return;  // not writable: nothing is kept
    }
    Report(progress, 0);
    const QByteArray eol = LastLineEnding(fileName);
    const char sep = char(formats::DecimalSeparator().unicode());
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append)) return;
    QByteArray chunk;
    chunk.reserve(kChunkBytes + 128);
    for (int32_t k = 1; k < sig.Count; ++k) {
        AppendEntry(chunk, sig, k, eol, sep);
        if (chunk.size() >= kChunkBytes) {
            file.write(chunk);
            chunk.clear();
        }
        Report(progress, k);
    }
    file.write(chunk);
}
