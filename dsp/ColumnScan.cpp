/*
 * Finds the smallest and largest sample of a float run, or of each consecutive kScanBlock-sample
 * block, with scalar, SSE2 and AVX2 kernels that agree in value. The plain entry points pick their
 * kernel once and keep it in function-local statics; the On forms look it up at each call from the
 * path they are given. Every kernel starts from +inf / -inf, which any ordinary sample replaces,
 * and folds its accumulators into one pair at the end. Counts are clamped to zero before a kernel
 * sees them, so a negative count reads no samples.
 */
#include "dsp/ColumnScan.h"

#include <algorithm>
#include <limits>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
// Where this stays undefined, #if W5_X86 counts as 0, and the vector kernels drop out together
// with their dispatch.
#define W5_X86 1
#endif

namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();

// Carries on from index i with the l and h found so far: the vector kernels finish their leftover
// samples here, and ScanScalar runs its whole scan through it from 0.
void ScalarTail(const float* data, int64_t i, int64_t n, float& l, float& h)
{
    for (; i < n; ++i) {
        const float v = data[i];
        // Both tests are false for NaN, which skips it. There is no else between them because the
        // first ordinary sample has to replace both infinities.
        if (v < l) l = v;
        if (v > h) h = v;
    }
}

// Folds the lanes of the vector accumulators into the running values.
void FoldLanes(const float* ls, const float* hs, int lanes, float& l, float& h)
{
    for (int j = 0; j < lanes; ++j) {
        if (ls[j] < l) l = ls[j];
        if (hs[j] > h) h = hs[j];
    }
}

void ScanScalar(const float* data, int64_t n, float& lo, float& hi)
{
    float l = kInf, h = -kInf;
    ScalarTail(data, 0, n, l, h);
    lo = l;
    hi = h;
}

#if W5_X86
// minps/maxps return their second operand when either is NaN: with the running value
// second, a NaN sample leaves it as it was, exactly as the plain comparison does.
void ScanSse2(const float* data, int64_t n, float& lo, float& hi)
{
    float l = kInf, h = -kInf;
    int64_t i = 0;
    // A shorter run leaves i at 0, so the tail below takes all of it.
    if (n >= 16) {
        __m128 l0 = _mm_set1_ps(kInf), l1 = l0;
        __m128 h0 = _mm_set1_ps(-kInf), h1 = h0;
        for (; i + 8 <= n; i += 8) {
            const __m128 a = _mm_loadu_ps(data + i);
            const __m128 b = _mm_loadu_ps(data + i + 4);
            l0 = _mm_min_ps(a, l0);
            l1 = _mm_min_ps(b, l1);
            h0 = _mm_max_ps(a, h0);
            h1 = _mm_max_ps(b, h1);
        }
        // The aligned stores below need this alignment; the loads from data are unaligned because
        // a run may start at any sample.
        alignas(16) float ls[4], hs[4];
        _mm_store_ps(ls, _mm_min_ps(l0, l1));
        _mm_store_ps(hs, _mm_max_ps(h0, h1));
        FoldLanes(ls, hs, 4, l, h);
    }
    ScalarTail(data, i, n, l, h);
    lo = l;
    hi = h;
}

// Four independent accumulators hide the latency of vminps/vmaxps: 32 samples a step,
// then 8 at a time.
__attribute__((target("avx2"))) void ScanAvx2(const float* data, int64_t n, float& lo,
                                              float& hi)
{
    float l = kInf, h = -kInf;
    int64_t i = 0;
    // For n = 77 the first loop takes samples 0 to 63, the second 64 to 71, and the scalar tail 72
    // to 76.
    if (n >= 16) {
        __m256 l0 = _mm256_set1_ps(kInf), l1 = l0, l2 = l0, l3 = l0;
        __m256 h0 = _mm256_set1_ps(-kInf), h1 = h0, h2 = h0, h3 = h0;
        for (; i + 32 <= n; i += 32) {
            const __m256 a = _mm256_loadu_ps(data + i);
            const __m256 b = _mm256_loadu_ps(data + i + 8);
            const __m256 c = _mm256_loadu_ps(data + i + 16);
            const __m256 d = _mm256_loadu_ps(data + i + 24);
            l0 = _mm256_min_ps(a, l0);
            l1 = _mm256_min_ps(b, l1);
            l2 = _mm256_min_ps(c, l2);
            l3 = _mm256_min_ps(d, l3);
            h0 = _mm256_max_ps(a, h0);
            h1 = _mm256_max_ps(b, h1);
            h2 = _mm256_max_ps(c, h2);
            h3 = _mm256_max_ps(d, h3);
        }
        // Only the first pair of accumulators is fed here. With fewer than 32 samples the other
        // three still hold infinities, which change nothing in the fold.
        for (; i + 8 <= n; i += 8) {
            const __m256 a = _mm256_loadu_ps(data + i);
            l0 = _mm256_min_ps(a, l0);
            h0 = _mm256_max_ps(a, h0);
        }
        alignas(32) float ls[8], hs[8];
        // The accumulators never hold NaN, so operand order no longer matters from here on.
        _mm256_store_ps(ls, _mm256_min_ps(_mm256_min_ps(l0, l1), _mm256_min_ps(l2, l3)));
        _mm256_store_ps(hs, _mm256_max_ps(_mm256_max_ps(h0, h1), _mm256_max_ps(h2, h3)));
        FoldLanes(ls, hs, 8, l, h);
    }
    ScalarTail(data, i, n, l, h);
    lo = l;
    hi = h;
}

// Four NaN-free chains per block (each starts from +-inf with the running value
// second); the horizontal fold is paid once per kScanBlock samples.
__attribute__((target("avx2"))) void BlocksAvx2(const float* data, int64_t blocks, float* lo,
                                                float* hi, int64_t stride)
{
    const __m256 inf = _mm256_set1_ps(kInf), ninf = _mm256_set1_ps(-kInf);
    for (int64_t b = 0; b < blocks; ++b) {
        const float* d = data + b * kScanBlock;
        __m256 l0 = inf, l1 = inf, l2 = inf, l3 = inf;
        __m256 h0 = ninf, h1 = ninf, h2 = ninf, h3 = ninf;
        // Two rounds of 32 samples cover a block. There is no tail loop, so kScanBlock must stay a
        // multiple of 32, or the loads would run into the next block.
        for (int64_t j = 0; j < kScanBlock; j += 32) {
            const __m256 w = _mm256_loadu_ps(d + j);
            const __m256 x = _mm256_loadu_ps(d + j + 8);
            const __m256 y = _mm256_loadu_ps(d + j + 16);
            const __m256 z = _mm256_loadu_ps(d + j + 24);
            l0 = _mm256_min_ps(w, l0);
            l1 = _mm256_min_ps(x, l1);
            l2 = _mm256_min_ps(y, l2);
            l3 = _mm256_min_ps(z, l3);
            h0 = _mm256_max_ps(w, h0);
            h1 = _mm256_max_ps(x, h1);
            h2 = _mm256_max_ps(y, h2);
            h3 = _mm256_max_ps(z, h3);
        }
        const __m256 l = _mm256_min_ps(_mm256_min_ps(l0, l1), _mm256_min_ps(l2, l3));
        const __m256 h = _mm256_max_ps(_mm256_max_ps(h0, h1), _mm256_max_ps(h2, h3));
        // Halves the lanes three times: the high four onto the low four, lanes 2 and 3 onto 0 and
        // 1, then lane 1 onto 0. For the minimum, 5 3 8 1 | 7 2 9 4 becomes 5 2 8 1, then 5 1,
        // then 1.
        __m128 l4 = _mm_min_ps(_mm256_castps256_ps128(l), _mm256_extractf128_ps(l, 1));
        __m128 h4 = _mm_max_ps(_mm256_castps256_ps128(h), _mm256_extractf128_ps(h, 1));
        l4 = _mm_min_ps(l4, _mm_movehl_ps(l4, l4));
        h4 = _mm_max_ps(h4, _mm_movehl_ps(h4, h4));
        l4 = _mm_min_ss(l4, _mm_shuffle_ps(l4, l4, 1));
        h4 = _mm_max_ss(h4, _mm_shuffle_ps(h4, h4, 1));
        lo[b * stride] = _mm_cvtss_f32(l4);
        hi[b * stride] = _mm_cvtss_f32(h4);
    }
}

void BlocksSse2(const float* data, int64_t blocks, float* lo, float* hi, int64_t stride)
{
    const __m128 inf = _mm_set1_ps(kInf), ninf = _mm_set1_ps(-kInf);
    for (int64_t b = 0; b < blocks; ++b) {
        const float* d = data + b * kScanBlock;
        __m128 l0 = inf, l1 = inf, h0 = ninf, h1 = ninf;
        // Needs kScanBlock to be a multiple of 8, as no tail follows.
        for (int64_t j = 0; j < kScanBlock; j += 8) {
            const __m128 x = _mm_loadu_ps(d + j);
            const __m128 y = _mm_loadu_ps(d + j + 4);
            l0 = _mm_min_ps(x, l0);
            l1 = _mm_min_ps(y, l1);
            h0 = _mm_max_ps(x, h0);
            h1 = _mm_max_ps(y, h1);
        }
        __m128 l = _mm_min_ps(l0, l1), h = _mm_max_ps(h0, h1);
        l = _mm_min_ps(l, _mm_movehl_ps(l, l));
        h = _mm_max_ps(h, _mm_movehl_ps(h, h));
        l = _mm_min_ss(l, _mm_shuffle_ps(l, l, 1));
        h = _mm_max_ss(h, _mm_shuffle_ps(h, h, 1));
        lo[b * stride] = _mm_cvtss_f32(l);
        hi[b * stride] = _mm_cvtss_f32(h);
    }
}
#endif

void BlocksScalar(const float* data, int64_t blocks, float* lo, float* hi, int64_t stride)
{
    // With no blocks nothing is written, whereas a scan of an empty run still sets lo and hi to
    // the infinities.
    for (int64_t b = 0; b < blocks; ++b)
        ScanScalar(data + b * kScanBlock, kScanBlock, lo[b * stride], hi[b * stride]);
}

using ScanFn = void (*)(const float*, int64_t, float&, float&);
using BlocksFn = void (*)(const float*, int64_t, float*, float*, int64_t);

BlocksFn BlocksFunction(TScanPath path)
{
#if W5_X86
    if (path == TScanPath::Avx2 && __builtin_cpu_supports("avx2")) return BlocksAvx2;
    // Also catches Avx2 on a processor without it, which therefore gets SSE2; on x86 only Scalar
    // goes past this line.
    if (path != TScanPath::Scalar) return BlocksSse2;
#endif
    (void)path;
    return BlocksScalar;
}

// Makes the same choice as BlocksFunction, for runs of any length; the two must stay in step so
// that one path means the same instruction set in both.
ScanFn PathFunction(TScanPath path)
{
#if W5_X86
    if (path == TScanPath::Avx2 && __builtin_cpu_supports("avx2")) return ScanAvx2;
    if (path != TScanPath::Scalar) return ScanSse2;
#endif
    (void)path;
    return ScanScalar;
}

TScanPath BestPath()
{
#if W5_X86
    return __builtin_cpu_supports("avx2") ? TScanPath::Avx2 : TScanPath::Sse2;
#else
    return TScanPath::Scalar;
#endif
}

} // namespace

TScanPath ActiveScanPath()
{
    // Initialised once, even when several threads make the first call together.
    static const TScanPath path = BestPath();
    return path;
}

bool ScanPathAvailable(TScanPath path)
{
    switch (path) {
    case TScanPath::Scalar: return true;
#if W5_X86
    case TScanPath::Sse2: return true;
    case TScanPath::Avx2: return __builtin_cpu_supports("avx2");
#endif
    // Without W5_X86 the vector cases above are gone, and their paths are reported here as
    // unavailable.
    default: return false;
    }
}

void ColumnMinMaxOn(TScanPath path, const float* data, int64_t n, float& lo, float& hi)
{
    PathFunction(path)(data, std::max<int64_t>(n, 0), lo, hi);
}

// A run shorter than this stays on the baseline path: on processors that tell the two
// encodings apart, entering the AVX2 code for a few samples between the caller's SSE2
// arithmetic costs more than the whole scan (a zoomed-in trace has a few samples a
// column).
constexpr int64_t kWideScanMin = 64;

void ColumnMinMax(const float* data, int64_t n, float& lo, float& hi)
{
    static const ScanFn scan = PathFunction(ActiveScanPath());
    // Relies on the enumerators' order Scalar, Sse2, Avx2: the minimum turns Avx2 into Sse2 and
    // leaves Scalar alone. Reordering TScanPath would change the choice.
    static const ScanFn shortScan = PathFunction(std::min(ActiveScanPath(), TScanPath::Sse2));
    (n >= kWideScanMin ? scan : shortScan)(data, std::max<int64_t>(n, 0), lo, hi);
}

void BlockMinMaxOn(TScanPath path, const float* data, int64_t blocks, float* lo, float* hi)
{
    BlocksFunction(path)(data, std::max<int64_t>(blocks, 0), lo, hi, 1);
}

namespace {

void ActiveBlocks(const float* data, int64_t blocks, float* lo, float* hi, int64_t stride)
{
    // No short variant is needed as in ColumnMinMax, since each block is already kWideScanMin
    // samples long.
    static const BlocksFn scan = BlocksFunction(ActiveScanPath());
    scan(data, std::max<int64_t>(blocks, 0), lo, hi, stride);
}

} // namespace

void BlockMinMax(const float* data, int64_t blocks, float* lo, float* hi)
{
    ActiveBlocks(data, blocks, lo, hi, 1);
}

void BlockMinMaxPairs(const float* data, int64_t blocks, float* pairs)
{
    // Both outputs share one array: hi starts one element after lo and stride 2 interleaves them,
    // so block 3 fills pairs[6] and pairs[7]. The array needs room for 2 * blocks floats.
    ActiveBlocks(data, blocks, pairs, pairs + 1, 2);
}
