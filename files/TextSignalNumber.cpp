// FloatToStr's general text at the speed a long record needs: the magnitudes that x
// values and samples take are rounded to 15 digits with integer arithmetic on the exact
// binary value; the rest goes the slower ways, ending at FloatToStr itself.
#include "files/TextSignal.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "platform/Formats.h"

namespace {

using u128 = unsigned __int128;

constexpr uint64_t kTen14 = 100000000000000ull, kTen15 = 10 * kTen14;

// 5^0 .. 5^27, the largest that fits beside a 53-bit mantissa in 128 bits.
constexpr auto kPow5 = [] {
    std::array<uint64_t, 28> p{};
    p[0] = 1;
    for (size_t i = 1; i < p.size(); ++i) p[i] = p[i - 1] * 5;
    return p;
}();

constexpr int kMinExp10 = 14 - int(kPow5.size() - 1), kMaxExp10 = 14;

// The general text rounds the exact value to 40 digits before it rounds to 15: a value
// that far below a tie rounds up there. Such values are left to it; the bound is met by
// a gap below 2^-84 of a unit of the 15th digit, a little wider than 10^-25 / 2.
constexpr int kTieBits = 84;

// The 15 significant digits of a > 0 (a number from 10^14 to 10^15 - 1, halves rounded
// away from zero) and the decimal exponent of the first; false where this cannot tell:
// magnitudes outside 10^kMinExp10 .. 10^15 and values just below a tie.
bool ExactFifteen(double a, uint64_t& digits, int& exp10)
{
    const uint64_t bits = std::bit_cast<uint64_t>(a);
    const int biased = int(bits >> 52) & 0x7ff;
    if (biased == 0 || biased == 0x7ff) return false;
    const uint64_t mantissa = (bits & ((1ull << 52) - 1)) | (1ull << 52);
    const int exp2 = biased - 1075;  // a = mantissa × 2^exp2
    // floor(log10 2^k) for the leading bit: a's decimal exponent or the one below it
    int e10 = ((biased - 1023) * 78913) >> 18;
    for (int pass = 0; pass < 2; ++pass, ++e10) {
        if (e10 < kMinExp10 || e10 > kMaxExp10) return false;
        const int s = 14 - e10;  // a × 10^s = mantissa × 5^s × 2^(exp2 + s)
        const u128 p = u128(mantissa) * kPow5[size_t(s)];
        const int shift = -(exp2 + s);
        if (shift <= 0) {  // an integer below 10^16: nothing to round
            const uint64_t whole = uint64_t(p << -shift);
            if (whole >= kTen15) continue;
            digits = whole, exp10 = e10;
            return true;
        }
        uint64_t whole = uint64_t(p >> shift);
        if (whole >= kTen15) continue;
        const u128 rest = p & ((u128(1) << shift) - 1), half = u128(1) << (shift - 1);
        if (rest >= half) {
            ++whole;
        } else if (shift > kTieBits && ((half - rest) >> (shift - kTieBits)) == 0) {
            return false;
        }
        exp10 = e10;
        if (whole == kTen15) whole = kTen14, ++exp10;
        digits = whole;
        return true;
    }
    return false;
}

// The same from the 17-digit nearest rounding, for the magnitudes outside that range:
// the digits after the 15th tell the rounding unless they read "50", which may be an
// exact tie or may stand for a value just above or below it. Not for the largest
// magnitudes, which the general text cuts off rather than rounds past every double.
bool SeventeenToFifteen(double a, uint64_t& digits, int& exp10)
{
    if (a >= 1e308) return false;
    char buf[40];
    const auto r = std::to_chars(buf, buf + sizeof buf, a, std::chars_format::scientific, 16);
    if (buf[16] == '5' && buf[17] == '0') return false;
    std::from_chars(buf + 19 + (buf[19] == '+'), r.ptr, exp10);
    uint64_t whole = uint64_t(buf[0] - '0');
    for (int i = 2; i < 16; ++i) whole = whole * 10 + uint64_t(buf[i] - '0');
    if (buf[16] >= '5') ++whole;
    if (whole == kTen15) whole = kTen14, ++exp10;
    digits = whole;
    return true;
}

constexpr char kPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// `count` (even) digits of v, the last at p + count - 1.
void PutPairs(char* p, uint64_t v, int count)
{
    for (int i = count - 2; i >= 0; i -= 2, v /= 100) std::memcpy(p + i, kPairs + 2 * (v % 100), 2);
}

// The 15 digits of `whole` at p; returns how many are left without the trailing zeros.
int PutDigits(char* p, uint64_t whole)
{
    const uint64_t high = whole / 100000000, low = whole % 100000000;
    p[0] = char('0' + high / 1000000);
    PutPairs(p + 1, high % 1000000, 6);
    PutPairs(p + 7, low, 8);
    int n = 15;
    while (n > 1 && p[n - 1] == '0') --n;
    return n;
}

char* PutExponentForm(char* p, const char* digits, int n, int exp10, char sep)
{
    *p++ = digits[0];
    if (n > 1) {
        *p++ = sep;
        p = std::copy(digits + 1, digits + n, p);
    }
    *p++ = 'E';
    return std::to_chars(p, p + 8, exp10).ptr;
}

char* PutFixedForm(char* p, const char* digits, int n, int exp10, char sep)
{
    if (exp10 < 0) {
        *p++ = '0';
        *p++ = sep;
        p = std::fill_n(p, -exp10 - 1, '0');
        return std::copy(digits, digits + n, p);
    }
    const int whole = exp10 + 1;
    p = std::copy(digits, digits + std::min(n, whole), p);
    if (n < whole) return std::fill_n(p, whole - n, '0');
    if (n > whole) {
        *p++ = sep;
        p = std::copy(digits + whole, digits + n, p);
    }
    return p;
}

char* PutSlowly(char* p, double x)
{
    const QByteArray text = FloatToStr(x).toLatin1();
    return std::copy(text.begin(), text.end(), p);
}

} // namespace

char* PutGeneralText(char* p, double x, char sep)
{
    const double a = std::fabs(x);
    uint64_t whole = 0;
    int exp10 = 0;
    if (x == 0 || !(ExactFifteen(a, whole, exp10) || (std::isfinite(a) && SeventeenToFifteen(a, whole, exp10))))
        return PutSlowly(p, x);
    if (x < 0) *p++ = '-';
    char digits[16];
    const int n = PutDigits(digits, whole);
    return exp10 < -5 || exp10 >= 15 ? PutExponentForm(p, digits, n, exp10, sep)
                                     : PutFixedForm(p, digits, n, exp10, sep);
}

void AppendGeneralText(QByteArray& out, double x, char sep)
{
    char buf[kGeneralTextMax];
    out.append(buf, PutGeneralText(buf, x, sep) - buf);
}
