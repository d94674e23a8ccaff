// The general and fixed float texts and the strict number readers.
#include "platform/Formats.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cmath>
#include <limits>
#include <string>

namespace {

// |x| = d1.d2d3... × 10^exp10.
struct Decimal {
    std::string digits;
    int exp10 = 0;
};

// The leading 40 digits of the binary value: enough to see where a decimal rounding
// falls, ties included.
Decimal Exact(double magnitude)
{
    // "d.ddd...e+xx": the digits without the point, then the exponent. Read in place:
    // the readouts ask for a dozen of these a pass.
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::scientific, 39);
    const char* e = std::find(buf, r.ptr, 'e');
    Decimal d;
    d.digits.reserve(size_t(e - buf));
    d.digits += buf[0];
    if (e - buf > 2) d.digits.append(buf + 2, size_t(e - (buf + 2)));
    const char* exp = e + 1;
    if (exp < r.ptr && *exp == '+') ++exp;
    std::from_chars(exp, r.ptr, d.exp10);
    return d;
}

// The same leading digits as Exact, as far as the first `needed` of them, from the
// value rounded to 18 digits, which costs a fraction of the 40: the readouts ask for a
// dozen of these a pass. Rounding to 18 or to 40 digits carries into the digits before a
// place only through a run of nines up to it, so a digit after the needed ones that is
// neither 0 nor 9 leaves them as they are in both; so does an integer of up to 17
// digits, which both give exactly. Otherwise the 40 digits are worked out.
Decimal Leading(double magnitude, int needed)
{
    constexpr int kShort = 18;
    if (needed >= kShort) return Exact(magnitude);
    char buf[40];
    const auto r = std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::scientific,
                                 kShort - 1);
    const char* e = std::find(buf, r.ptr, 'e');
    Decimal d;
    d.digits.reserve(kShort);
    d.digits += buf[0];
    d.digits.append(buf + 2, size_t(e - (buf + 2)));
    const bool settled = std::any_of(d.digits.begin() + needed, d.digits.end(),
                                     [](char c) { return c != '0' && c != '9'; });
    const bool whole = magnitude < 1e17 && magnitude == std::floor(magnitude);
    if (!settled && !whole) return Exact(magnitude);
    const char* exp = e + 1;
    if (exp < r.ptr && *exp == '+') ++exp;
    std::from_chars(exp, r.ptr, d.exp10);
    return d;
}

// `significant` digits, halves away from zero, without trailing zeros; zero digits kept
// (or fewer) round to 0 or to one unit of the next higher place.
Decimal Rounded(const Decimal& exact, int significant)
{
    if (significant <= 0) {
        if (significant == 0 && exact.digits[0] >= '5') return Decimal{"1", exact.exp10 + 1};
        return Decimal{"0", 0};
    }
    Decimal d{exact.digits.substr(0, significant), exact.exp10};
    if (size_t(significant) < exact.digits.size() && exact.digits[significant] >= '5') {
        int i = significant - 1;
        while (i >= 0 && d.digits[i] == '9') d.digits[i--] = '0';
        if (i >= 0) {
            ++d.digits[i];
        } else {
            d.digits.insert(d.digits.begin(), '1');
            ++d.exp10;
        }
    }
    while (d.digits.size() > 1 && d.digits.back() == '0') d.digits.pop_back();
    return d;
}

// `significant` digits cut off, without trailing zeros.
Decimal Truncated(const Decimal& exact, int significant)
{
    Decimal d{exact.digits.substr(0, size_t(significant)), exact.exp10};
    while (d.digits.size() > 1 && d.digits.back() == '0') d.digits.pop_back();
    return d;
}

// Rounding the largest doubles up to 15 digits would give a text beyond every double,
// which no reader takes back: those are cut off instead.
Decimal Rounded15(double magnitude)
{
    const Decimal exact = Exact(magnitude);
    const Decimal d = Rounded(exact, 15);
    static const Decimal largest = Rounded(Exact(std::numeric_limits<double>::max()), 15);
    const bool beyond = d.exp10 == largest.exp10 && d.digits >= largest.digits;
    return beyond ? Truncated(exact, 15) : d;
}

QString ExponentText(const Decimal& d, QChar sep)
{
    QString t(QChar(d.digits[0]));
    if (d.digits.size() > 1) t += sep + QString::fromLatin1(d.digits.substr(1));
    return t + 'E' + QString::number(d.exp10);
}

// Fixed text of d with exactly `decimals` decimals (d holds no more than fit).
QString FixedText(const Decimal& d, int decimals, QChar sep)
{
    std::string whole = "0", frac;
    if (d.exp10 >= 0) {
        whole = d.digits.substr(0, std::min<size_t>(d.digits.size(), d.exp10 + 1));
        whole.resize(d.exp10 + 1, '0');
        if (d.digits.size() > size_t(d.exp10) + 1) frac = d.digits.substr(d.exp10 + 1);
    } else {
        frac = std::string(-d.exp10 - 1, '0') + d.digits;
    }
    frac.resize(decimals, '0');
    // One allocation: the readouts ask for a dozen of these a pass.
    QString t;
    t.reserve(qsizetype(whole.size() + 1 + frac.size()));
    t.append(QLatin1String(whole.data(), qsizetype(whole.size())));
    if (decimals > 0) {
        t.append(sep);
        t.append(QLatin1String(frac.data(), qsizetype(frac.size())));
    }
    return t;
}

QString Special(double x)
{
    if (std::isnan(x)) return "NAN";
    return x > 0 ? "INF" : "-INF";
}

QString Signed(bool negative, const QString& text)
{
    const bool zero = std::all_of(text.begin(), text.end(), [](QChar c) { return !c.isDigit() || c == '0'; });
    return negative && !zero ? '-' + text : text;
}

bool IsBlank(QChar c) { return c == ' ' || c == '\t'; }

QString Trimmed(const QString& text)
{
    qsizetype b = 0, e = text.size();
    while (b < e && IsBlank(text[b])) ++b;
    while (e > b && IsBlank(text[e - 1])) --e;
    return text.mid(b, e - b);
}

// Text to the ASCII form that std::from_chars reads; false when it is no number.
// `magnitude` receives the decimal exponent of the leading digit, to tell an overflow
// from an underflow.
bool ToAscii(const QString& text, QChar sep, std::string& out, long& magnitude)
{
    const QString t = Trimmed(text);
    qsizetype i = 0;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) {
        if (t[i] == '-') out += '-';
        ++i;
    }
    int intDigits = 0, fracDigits = 0, leadingFracZeros = 0, significantInt = 0;
    bool seenNonZero = false;
    for (; i < t.size() && t[i].isDigit() && t[i].unicode() < 128; ++i, ++intDigits) {
        if (t[i] != '0') seenNonZero = true;
        if (seenNonZero) ++significantInt;
        out += char(t[i].unicode());
    }
    if (i < t.size() && t[i] == sep) {
        out += '.';
        for (++i; i < t.size() && t[i].isDigit() && t[i].unicode() < 128; ++i, ++fracDigits) {
            if (!seenNonZero && t[i] == '0') ++leadingFracZeros;
            if (t[i] != '0') seenNonZero = true;
            out += char(t[i].unicode());
        }
    }
    if (intDigits + fracDigits == 0) return false;
    long exponent = 0;
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        out += 'e';
        ++i;
        bool negative = false;
        if (i < t.size() && (t[i] == '+' || t[i] == '-')) {
            negative = t[i] == '-';
            out += char(t[i].unicode());
            ++i;
        }
        int expDigits = 0;
        for (; i < t.size() && t[i].isDigit() && t[i].unicode() < 128; ++i, ++expDigits) {
            exponent = std::min(exponent * 10 + (t[i].unicode() - '0'), 1000000L);
            out += char(t[i].unicode());
        }
        if (expDigits == 0) return false;
        if (negative) exponent = -exponent;
    }
    if (i != t.size()) return false;
    magnitude = (significantInt > 0 ? significantInt - 1 : -leadingFracZeros - 1) + exponent;
    return true;
}

QString NotANumber(const QString& text)
{
    constexpr int kShown = 100;
    const QString shown = text.size() > kShown ? text.left(kShown) + "…" : text;
    return QString("\"%1\" не является числом").arg(shown);
}

} // namespace

QString FloatToStr(double x)
{
    if (!std::isfinite(x)) return Special(x);
    if (x == 0) return "0";  // -0 as well
    const Decimal d = Rounded15(std::fabs(x));
    const QChar sep = formats::DecimalSeparator();
    const QString t = d.exp10 < -5 || d.exp10 >= 15
                          ? ExponentText(d, sep)
                          : FixedText(d, std::max(0, int(d.digits.size()) - 1 - d.exp10), sep);
    return x < 0 ? '-' + t : t;
}

QString FormatFixed(double x, int precision, int decimals)
{
    if (!std::isfinite(x)) return Special(x);
    precision = std::clamp(precision, 1, 18);
    decimals = std::clamp(decimals, 0, 18);
    const QChar sep = formats::DecimalSeparator();
    if (x == 0) return FixedText(Decimal{"0", 0}, decimals, sep);
    // Rounding reads the digits up to one past the precision, and never further.
    const Decimal exact = Leading(std::fabs(x), precision + 1);
    Decimal d = Rounded(exact, precision);
    if (d.exp10 + 1 > precision) return Signed(x < 0, ExponentText(d, sep));
    const int upToLastDecimal = exact.exp10 + 1 + decimals;
    if (upToLastDecimal < precision) d = Rounded(exact, upToLastDecimal);
    return Signed(x < 0, FixedText(d, decimals, sep));
}

bool TryStrToFloat(const QString& text, double& value)
{
    std::string ascii;
    long magnitude = 0;
    if (!ToAscii(text, formats::DecimalSeparator(), ascii, magnitude)) return false;
    double v = 0;
    const auto r = std::from_chars(ascii.data(), ascii.data() + ascii.size(), v);
    if (r.ec == std::errc::result_out_of_range) {
        if (magnitude > 0) return false;  // beyond the largest double
        v = ascii[0] == '-' ? -0.0 : 0.0;
    } else if (r.ec != std::errc() || r.ptr != ascii.data() + ascii.size()) {
        return false;
    }
    value = v;
    return true;
}

double StrToFloat(const QString& text)
{
    double v = 0;
    if (!TryStrToFloat(text, v)) throw EConvertError(NotANumber(text));
    return v;
}

double StrToFloatDef(const QString& text, double def)
{
    double v = 0;
    return TryStrToFloat(text, v) ? v : def;
}

double TextToFloat(const QString& text, double def)
{
    if (text.isEmpty()) return def;
    const QChar sep = formats::DecimalSeparator();
    QString t = text;
    const qsizetype i = t.indexOf(sep == '.' ? QChar(',') : QChar('.'));
    if (i >= 0) t[i] = sep;
    double v = 0;
    if (!TryStrToFloat(t, v)) throw EConvertError(NotANumber(text));
    return v;
}

bool TryStrToInt(const QString& text, int& value)
{
    const QString t = Trimmed(text);
    qsizetype i = 0;
    bool negative = false;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) negative = t[i++] == '-';
    int base = 10;
    if (i < t.size() && t[i] == '$') {
        base = 16;
        ++i;
    } else if (i + 1 < t.size() && t[i] == '0' && (t[i + 1] == 'x' || t[i + 1] == 'X')) {
        base = 16;
        i += 2;
    }
    if (i == t.size()) return false;
    long long v = 0;
    const long long limit = base == 16 ? 0xFFFFFFFFLL : (negative ? 2147483648LL : 2147483647LL);
    for (; i < t.size(); ++i) {
        const int digit = t[i].unicode() < 128 ? QChar(t[i]).digitValue() : -1;
        int hex = -1;
        const char16_t c = t[i].unicode();
        if (c >= 'a' && c <= 'f') hex = c - 'a' + 10;
        if (c >= 'A' && c <= 'F') hex = c - 'A' + 10;
        const int d = digit >= 0 ? digit : (base == 16 ? hex : -1);
        if (d < 0) return false;
        v = v * base + d;
        if (v > limit) return false;
    }
    // hexadecimal texts are the 32 bits of the value, as "$FFFFFFFF" is -1
    const auto bits = base == 16 ? static_cast<int32_t>(static_cast<uint32_t>(v)) : v;
    value = static_cast<int>(negative ? -static_cast<long long>(bits) : bits);
    return true;
}

int StrToIntDef(const QString& text, int def)
{
    int v = 0;
    return TryStrToInt(text, v) ? v : def;
}
