// Number texts of the readouts and scales, and the column /
// frequency conversions of a spectrum.
#include "wavelib/Engine.h"

#include <algorithm>
#include <cmath>

#include "platform/Formats.h"

namespace {

// More decimals than a float64 carries only add zeros; the fixed text stops here.
constexpr int kMaxDecimals = 18;
// Passed by FormatSig as the middle argument of FormatFixed, whatever its own digits argument is.
constexpr int kSignificant = 10;

// Only a fraction loses zeros: "2.500" becomes "2.5" and "2.000" becomes "2", while a text without
// a separator returns early, so "100" keeps its zeros.
QString TrimZeros(QString text)
{
    const QChar sep = formats::DecimalSeparator();
    if (!text.contains(sep)) return text;
    while (text.endsWith(QLatin1Char('0'))) text.chop(1);
    if (text.endsWith(sep)) text.chop(1);
    return text;
}

} // namespace

QString FormatSig(double x, int digits, bool trim)
{
    // Zero has no finite log10, so it must leave before the digit count is taken.
    if (x == 0) return QStringLiteral("0 ");
    QString sign;
    if (x < 0) {
        sign = QStringLiteral("-");
        x = -x;
    }
    // 64-bit: an infinite value (a spectrum's -inf dBm) saturates the digit count.
    int64_t e = Trunc32(std::log10(x));
    // e is now the count of integer digits. With digits = 4, 123.4 gives e = 3 and one decimal;
    // 0.05 gives e = -1 and five decimals, so leading zeros use up no digits.
    if (x >= 1) e += 1;
    const int64_t wanted = std::max<int64_t>(digits, e);
    const int decimals = int(std::clamp<int64_t>(wanted - e, 0, kMaxDecimals));
    QString text = FormatFixed(x, kSignificant, decimals);
    if (trim) text = TrimZeros(text);
    return sign + text;
}

QString FormatWithPrefix(double x, int digits, bool trim)
{
    if (x == 0) return QStringLiteral("0 ");
    const QString sign = x < 0 ? QStringLiteral("-") : QString();
    double a = std::fabs(x);
    // Each prefix begins with a space, so the caller appends the unit directly: 1500 with 4
    // digits, trimmed, gives "1.5 к".
    QString prefix;
    if (a >= 1) {
        if (a < 1e3) {
            prefix = QStringLiteral(" ");
        } else if (a / 1e3 < 1e3) {
            a /= 1e3;
            prefix = QStringLiteral(" к");
        } else if (a / 1e6 < 1e3) {
            a /= 1e6;
            prefix = QStringLiteral(" М");
        } else {
            a /= 1e9;
            prefix = QStringLiteral(" Г");
        }
    } else if (a * 1e3 >= 1) {
        a *= 1e3;
        prefix = QStringLiteral(" м");
    } else if (a * 1e6 >= 1) {
        a *= 1e6;
        prefix = QStringLiteral(" мк");
    } else if (a * 1e9 >= 1) {
        a *= 1e9;
        prefix = QStringLiteral(" н");
    } else {
        a *= 1e12;
        prefix = QStringLiteral(" п");
    }
    return sign + FormatSig(a, digits, trim) + prefix;
}

double PixelToX(const TSignal* sig, int px)
{
    if (!sig) return 0;
    // With ScaleX = 2.5, a column 3 past Rect.Left gives 7.5, cut to sample 7 of the view; the sum
    // is taken in 64 bits.
    const int64_t sample =
        int64_t(Trunc32(double(px - sig->Rect.Left) * sig->ScaleX)) + sig->FirstSample;
    return double(sample) * sig->XStep + sig->XOrigin;
}

int32_t XToPixel(const TSignal* sig, double x)
{
    if (!sig || sig->XStep == 0 || sig->ScaleX == 0) return 0;
    const double step = sig->XStep;
    // Half a sample is added before the division: sample 107 with FirstSample = 100 gives 7.5, and
    // at ScaleX = 2.5 that is column 3.
    const double sample = (step / 2 + x - sig->XOrigin) / step - sig->FirstSample;
    const int64_t column = int64_t(RoundHalfAway(sample / sig->ScaleX)) + sig->Rect.Left;
    return int32_t(std::clamp<int64_t>(column, INT32_MIN, INT32_MAX));
}
