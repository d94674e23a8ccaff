// The magnitude to dBm conversion of the computer spectrum.
#include "dsp/Dbm.h"

#include <bit>
#include <cmath>
#include <limits>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define W5_X86 1
#endif

namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();

// What a failing log10 yields under the program's math error policy.
constexpr double kFailedLog = 1.0;
constexpr float kFailedLevel = float(20 * kFailedLog + 10);

float LevelDbm(float magnitude, double halfN)
{
    if (magnitude == 0) return -kInf;
    const double ratio = magnitude / halfN;
    const double lg = std::isfinite(ratio) && ratio > 0 ? std::log10(ratio) : kFailedLog;
    return static_cast<float>(20 * lg + 10);
}

void LevelsDouble(const float* magnitudes, float* dbm, int32_t bins, int32_t nFFT)
{
    const double halfN = nFFT / 2.0;
    for (int32_t k = 0; k < bins; ++k) dbm[k] = LevelDbm(magnitudes[k], halfN);
}

// The float32 form. A magnitude m = 2^e * x with x in [sqrt(1/2), sqrt(2)) and the
// scale N / 2 = 2^e0 * h give
//   level = 20 log10(2) (e - e0) + 20 / ln(10) * ln(x) + (10 - 20 log10(h)),
// where e - e0 is exact, ln(x) is a polynomial in x - 1 good to a float32 rounding, and
// the last term is worked out once in double. N / 2 is a power of two for every
// transform, so h is 1 there and a level of exactly +10 dBm comes out exactly.
struct TScale {
    int32_t e0;
    float offset;  // 10 - 20 log10(h)
};

constexpr float kDbPerOctave = 6.02059991327962f;   // 20 log10(2)
constexpr float kDbPerNeper = 8.68588963806504f;    // 20 / ln(10)
constexpr float kSqrtHalf = 0.70710678118654752f;
constexpr float kSubnormalScale = 16777216.0f;      // 2^24

// ln(1 + z) - z + z^2 / 2 over z^3, for |z| < 0.2929: a minimax fit to float32 precision.
constexpr float kLogP[] = {7.0376836292E-2f, -1.1514610310E-1f, 1.1676998740E-1f,
                           -1.2420140846E-1f, 1.4249322787E-1f, -1.6668057665E-1f,
                           2.0000714765E-1f, -2.4999993993E-1f, 3.3333331174E-1f};

// The same arithmetic, one sample at a time: the vector paths' tail.
float LevelFloat(float m, const TScale& s)
{
    if (m == 0) return -kInf;
    if (!(m > 0) || m == kInf) return kFailedLevel;
    int32_t adjust = 0;
    if (m < std::numeric_limits<float>::min()) {
        m *= kSubnormalScale;
        adjust = -24;
    }
    const uint32_t bits = std::bit_cast<uint32_t>(m);
    // The mantissa brought to [sqrt(1/2), sqrt(2)): bits of [0.5, 1), doubled when small.
    int32_t e = int32_t(bits >> 23) - 126 + adjust;
    float x = std::bit_cast<float>((bits & 0x007fffffu) | 0x3f000000u);
    if (x < kSqrtHalf) {
        x = x + x;
        e -= 1;
    }
    const float z = x - 1.0f;
    float p = kLogP[0];
    for (int j = 1; j < 9; ++j) p = p * z + kLogP[j];
    const float z2 = z * z;
    const float ln = z + (z2 * z * p - 0.5f * z2);
    return (kDbPerOctave * float(e - s.e0) + s.offset) + kDbPerNeper * ln;
}

#if W5_X86
// SSE2 lanes of LevelFloat, operation for operation.
void LevelsSse2(const float* in, float* out, int32_t bins, const TScale& s)
{
    const __m128 zero = _mm_setzero_ps(), inf = _mm_set1_ps(kInf);
    const __m128 tiny = _mm_set1_ps(std::numeric_limits<float>::min());
    const __m128i mantissa = _mm_set1_epi32(0x007fffff), half = _mm_set1_epi32(0x3f000000);
    int32_t k = 0;
    for (; k + 4 <= bins; k += 4) {
        __m128 m = _mm_loadu_ps(in + k);
        const __m128 isZero = _mm_cmpeq_ps(m, zero);
        const __m128 bad = _mm_or_ps(_mm_cmpnlt_ps(zero, m), _mm_cmpeq_ps(m, inf));
        const __m128 small = _mm_cmplt_ps(m, tiny);
        m = _mm_or_ps(_mm_and_ps(small, _mm_mul_ps(m, _mm_set1_ps(kSubnormalScale))),
                      _mm_andnot_ps(small, m));
        const __m128i bits = _mm_castps_si128(m);
        __m128i e = _mm_sub_epi32(_mm_srli_epi32(bits, 23), _mm_set1_epi32(126 + s.e0));
        e = _mm_sub_epi32(e, _mm_and_si128(_mm_castps_si128(small), _mm_set1_epi32(24)));
        __m128 x = _mm_castsi128_ps(_mm_or_si128(_mm_and_si128(bits, mantissa), half));
        const __m128 low = _mm_cmplt_ps(x, _mm_set1_ps(kSqrtHalf));
        x = _mm_add_ps(x, _mm_and_ps(low, x));
        e = _mm_add_epi32(e, _mm_castps_si128(low));  // all ones: minus one
        const __m128 z = _mm_sub_ps(x, _mm_set1_ps(1.0f));
        __m128 p = _mm_set1_ps(kLogP[0]);
        for (int j = 1; j < 9; ++j) p = _mm_add_ps(_mm_mul_ps(p, z), _mm_set1_ps(kLogP[j]));
        const __m128 z2 = _mm_mul_ps(z, z);
        const __m128 ln = _mm_add_ps(
            z, _mm_sub_ps(_mm_mul_ps(_mm_mul_ps(z2, z), p), _mm_mul_ps(_mm_set1_ps(0.5f), z2)));
        __m128 level = _mm_add_ps(
            _mm_add_ps(_mm_mul_ps(_mm_set1_ps(kDbPerOctave), _mm_cvtepi32_ps(e)),
                       _mm_set1_ps(s.offset)),
            _mm_mul_ps(_mm_set1_ps(kDbPerNeper), ln));
        level = _mm_or_ps(_mm_and_ps(bad, _mm_set1_ps(kFailedLevel)), _mm_andnot_ps(bad, level));
        level = _mm_or_ps(_mm_and_ps(isZero, _mm_set1_ps(-kInf)), _mm_andnot_ps(isZero, level));
        _mm_storeu_ps(out + k, level);
    }
    for (; k < bins; ++k) out[k] = LevelFloat(in[k], s);
}

__attribute__((target("avx2"))) void LevelsAvx2(const float* in, float* out, int32_t bins,
                                                const TScale& s)
{
    const __m256 zero = _mm256_setzero_ps(), inf = _mm256_set1_ps(kInf);
    const __m256 tiny = _mm256_set1_ps(std::numeric_limits<float>::min());
    const __m256i mantissa = _mm256_set1_epi32(0x007fffff), half = _mm256_set1_epi32(0x3f000000);
    int32_t k = 0;
    for (; k + 8 <= bins; k += 8) {
        __m256 m = _mm256_loadu_ps(in + k);
        const __m256 isZero = _mm256_cmp_ps(m, zero, _CMP_EQ_OQ);
        const __m256 bad = _mm256_or_ps(_mm256_cmp_ps(m, zero, _CMP_NGT_UQ),
                                        _mm256_cmp_ps(m, inf, _CMP_EQ_OQ));
        const __m256 small = _mm256_cmp_ps(m, tiny, _CMP_LT_OQ);
        m = _mm256_blendv_ps(m, _mm256_mul_ps(m, _mm256_set1_ps(kSubnormalScale)), small);
        const __m256i bits = _mm256_castps_si256(m);
        __m256i e = _mm256_sub_epi32(_mm256_srli_epi32(bits, 23), _mm256_set1_epi32(126 + s.e0));
        e = _mm256_sub_epi32(e, _mm256_and_si256(_mm256_castps_si256(small), _mm256_set1_epi32(24)));
        __m256 x = _mm256_castsi256_ps(_mm256_or_si256(_mm256_and_si256(bits, mantissa), half));
        const __m256 low = _mm256_cmp_ps(x, _mm256_set1_ps(kSqrtHalf), _CMP_LT_OQ);
        x = _mm256_add_ps(x, _mm256_and_ps(low, x));
        e = _mm256_add_epi32(e, _mm256_castps_si256(low));
        const __m256 z = _mm256_sub_ps(x, _mm256_set1_ps(1.0f));
        __m256 p = _mm256_set1_ps(kLogP[0]);
        for (int j = 1; j < 9; ++j)
            p = _mm256_add_ps(_mm256_mul_ps(p, z), _mm256_set1_ps(kLogP[j]));
        const __m256 z2 = _mm256_mul_ps(z, z);
        const __m256 ln = _mm256_add_ps(
            z, _mm256_sub_ps(_mm256_mul_ps(_mm256_mul_ps(z2, z), p),
                             _mm256_mul_ps(_mm256_set1_ps(0.5f), z2)));
        __m256 level = _mm256_add_ps(
            _mm256_add_ps(_mm256_mul_ps(_mm256_set1_ps(kDbPerOctave), _mm256_cvtepi32_ps(e)),
                          _mm256_set1_ps(s.offset)),
            _mm256_mul_ps(_mm256_set1_ps(kDbPerNeper), ln));
        level = _mm256_blendv_ps(level, _mm256_set1_ps(kFailedLevel), bad);
        level = _mm256_blendv_ps(level, _mm256_set1_ps(-kInf), isZero);
        _mm256_storeu_ps(out + k, level);
    }
    for (; k < bins; ++k) out[k] = LevelFloat(in[k], s);
}
#endif

using LevelsFn = void (*)(const float*, float*, int32_t, const TScale&);

LevelsFn PathFunction(TScanPath path)
{
#if W5_X86
    if (path == TScanPath::Avx2 && __builtin_cpu_supports("avx2")) return LevelsAvx2;
    if (path != TScanPath::Scalar) return LevelsSse2;
#endif
    (void)path;
    return nullptr;
}

void Levels(LevelsFn fn, const float* magnitudes, float* dbm, int32_t bins, int32_t nFFT)
{
    if (bins <= 0) return;
    // Only a transform of at least two points has a scale the float form can take.
    if (!fn || nFFT < 2) {
        LevelsDouble(magnitudes, dbm, bins, nFFT);
        return;
    }
    int e0 = 0;
    const double h = 2 * std::frexp(nFFT / 2.0, &e0);  // N / 2 = 2^(e0 - 1) * h
    fn(magnitudes, dbm, bins, TScale{e0 - 1, float(10 - 20 * std::log10(h))});
}

} // namespace

void LevelsDbmOn(TScanPath path, const float* magnitudes, float* dbm, int32_t bins,
                 int32_t nFFT)
{
    Levels(PathFunction(path), magnitudes, dbm, bins, nFFT);
}

void LevelsDbm(const float* magnitudes, float* dbm, int32_t bins, int32_t nFFT)
{
    static const LevelsFn fn = PathFunction(ActiveScanPath());
    Levels(fn, magnitudes, dbm, bins, nFFT);
}
