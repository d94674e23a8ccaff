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

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

// The general text rounds the exact value to 40 digits before it rounds to 15, so a
// value less than 10^-25 / 2 of a unit of the 15th digit below a tie rounds up there.
// With fewer than 84 bits below that unit no value comes so close (2^-84 > 10^-25 / 2);
// in this range there are at most 71.
constexpr int kTieBits = 84;

// The 15 significant digits of a > 0 (a number from 10^14 to 10^15 - 1, halves rounded
// away from zero) and the decimal exponent of the first; false where this cannot tell:
// magnitudes outside 10^kMinExp10 .. 10^15.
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
        if (shift >= kTieBits) return false;
        // the 15 digits and the first bit below them, which rounds halves away from zero
        const uint64_t twice = uint64_t(p >> (shift - 1));
        if (twice >= 2 * kTen15) continue;
        uint64_t whole = (twice >> 1) + (twice & 1);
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
// Out of line, as PutSlowly: the rare ways, made part of every call, cost every call the
// frame they need.
[[gnu::noinline]] bool SeventeenToFifteen(double a, uint64_t& digits, int& exp10)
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

static_assert(std::endian::native == std::endian::little, "digits are laid out byte by byte");

// The 15 digits of a number from 10^14 to 10^15 - 1 as the text in bytes 0..14, and how
// many of them are left without the trailing zeros.
struct Digits {
    u128 text;
    int count;
};

#if defined(__SSE2__)

// The number as two halves of 8 digits (the first with a leading zero), each split into
// two groups of four in 16-bit lanes, four lanes a group, which divide by 1000, 100, 10
// and 1 at once (by a reciprocal, then by a power of two for the shift); a lane less ten
// times its left neighbour is one digit.
Digits DigitsOf(uint64_t whole)
{
    const __m128i halves = _mm_set_epi64x(int64_t(whole % 100000000), int64_t(whole / 100000000));
    const __m128i high4 = _mm_srli_epi64(_mm_mul_epu32(halves, _mm_set1_epi32(int(0xD1B71759))), 45);
    const __m128i low4 = _mm_sub_epi32(halves, _mm_mul_epu32(high4, _mm_set1_epi32(10000)));
    // four times each group of four: the reciprocals below then all end in a shift of 16 or more
    const __m128i fours = _mm_slli_epi16(_mm_or_si128(high4, _mm_slli_epi64(low4, 16)), 2);
    const __m128i pairs = _mm_unpacklo_epi16(fours, fours), pairs2 = _mm_unpackhi_epi16(fours, fours);
    const __m128i reciprocals = _mm_setr_epi16(8389, 5243, 13108, -32768, 8389, 5243, 13108, -32768);
    const __m128i shifts = _mm_setr_epi16(1 << 7, 1 << 11, 1 << 13, -32768, 1 << 7, 1 << 11, 1 << 13, -32768);
    const auto digits = [&](__m128i lanes) {
        const __m128i q = _mm_mulhi_epu16(_mm_mulhi_epu16(lanes, reciprocals), shifts);  // a, ab, abc, abcd
        return _mm_sub_epi16(q, _mm_slli_epi64(_mm_mullo_epi16(q, _mm_set1_epi16(10)), 16));
    };
    const __m128i high = digits(_mm_unpacklo_epi32(pairs, pairs)), low = digits(_mm_unpacklo_epi32(pairs2, pairs2));
    const __m128i values = _mm_srli_si128(_mm_packus_epi16(high, low), 1);  // without the leading zero
    const int zeros = _mm_movemask_epi8(_mm_cmpeq_epi8(values, _mm_setzero_si128()));
    const __m128i text = _mm_add_epi8(values, _mm_set1_epi8('0'));
    const uint64_t first = uint64_t(_mm_cvtsi128_si64(text)), last = uint64_t(_mm_cvtsi128_si64(_mm_unpackhi_epi64(text, text)));
    return {u128(last) << 64 | first, int(std::bit_width(unsigned(~zeros & 0x7FFF)))};
}

#else

// The 8 decimal digits of v < 10^8 as the 8 bytes of a word, each from 0 to 9, the first
// in the lowest: the halves, quarters and eighths of the number split in parallel lanes.
uint64_t DigitBytes(uint32_t v)
{
    const uint64_t fours = uint64_t(v / 10000) | uint64_t(v % 10000) << 32;
    const uint64_t hundreds = (fours * 10486 >> 20) & 0x0000007F0000007Full;
    const uint64_t twos = hundreds | (fours - hundreds * 100) << 16;
    const uint64_t tens = (twos * 103 >> 10) & 0x000F000F000F000Full;
    return tens | (twos - tens * 10) << 8;
}

Digits DigitsOf(uint64_t whole)
{
    const uint64_t high = DigitBytes(uint32_t(whole / 100000000)) >> 8;  // 7 digits
    const uint64_t low = DigitBytes(uint32_t(whole % 100000000));
    const int count = low != 0 ? 8 + (std::bit_width(low) - 1) / 8 : 1 + (std::bit_width(high) - 1) / 8;
    constexpr u128 kAscii = u128(0x0030303030303030ull) << 64 | 0x3030303030303030ull;
    return {(high | u128(low) << 56) + kAscii, count};
}

#endif

// The first n <= 16 bytes of `text` at p; the bytes up to p + 16 are overwritten.
char* PutBytes(char* p, u128 text, int n)
{
    std::memcpy(p, &text, 16);
    return p + n;
}

constexpr u128 kZeros = u128(0x3030303030303030ull) << 64 | 0x3030303030303030ull;

char* PutExponentForm(char* p, Digits d, int exp10, char sep)
{
    *p++ = char(d.text);
    if (d.count > 1) {
        *p++ = sep;
        p = PutBytes(p, d.text >> 8, d.count - 1);
    }
    *p++ = 'E';
    return std::to_chars(p, p + 8, exp10).ptr;
}

char* PutFixedForm(char* p, Digits d, int exp10, char sep)
{
    if (exp10 < 0) {
        *p++ = '0';
        *p++ = sep;
        return PutBytes(PutBytes(p, kZeros, -exp10 - 1), d.text, d.count);
    }
    const int whole = exp10 + 1;
    if (d.count <= whole) return PutBytes(PutBytes(p, d.text, d.count), kZeros, whole - d.count);
    p = PutBytes(p, d.text, whole);
    *p++ = sep;
    return PutBytes(p, d.text >> (8 * whole), d.count - whole);
}

[[gnu::noinline]] char* PutSlowly(char* p, double x)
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
    const Digits d = DigitsOf(whole);
    return exp10 < -5 || exp10 >= 15 ? PutExponentForm(p, d, exp10, sep) : PutFixedForm(p, d, exp10, sep);
}

void AppendGeneralText(QByteArray& out, double x, char sep)
{
    char buf[kGeneralTextMax];
    out.append(buf, PutGeneralText(buf, x, sep) - buf);
}
