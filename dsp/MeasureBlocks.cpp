#include "dsp/MeasureBlocks.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "dsp/ColumnScan.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define W5_X86 1
#endif

namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr int kLanes = 16;          // float partial sums per block
constexpr size_t kChunkBlocks = 64;  // blocks scanned before their samples are picked

// The plain form of a full block's statistics, sample by sample.
TBlockStats ScalarBlock(const float* x)
{
    float lo = kInf, hi = -kInf, s[kLanes] = {}, q[kLanes] = {};
    int n = 0;
    for (int i = 0; i < kMeasureBlock; ++i) {
        const float v = x[i];
        if (!IsFinite(v)) continue;
        lo = std::min(lo, v);
        hi = std::max(hi, v);
        ++n;
        s[i % kLanes] += v;
        q[i % kLanes] += v * v;
    }
    TBlockStats b{lo, hi, float(n), x[kMeasureBlock - 1], 0, 0};
    for (int k = 0; k < kLanes; ++k) {
        b.Sum += s[k];
        b.SumSq += q[k];
    }
    return b;
}

// Four lanes in one SSE2 register (the x86-64 baseline); the compiler's vector types keep
// the loop free of intrinsics and of any reassociation of float sums.
typedef float Lanes __attribute__((vector_size(16)));
typedef int Mask __attribute__((vector_size(16)));
constexpr int kWidth = 4;
constexpr int kRegisters = kLanes / kWidth;

Lanes Load(const float* p)
{
    Lanes v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

TBlockStats VectorBlock(const float* x)
{
    const Lanes inf = {kInf, kInf, kInf, kInf}, zero = {0, 0, 0, 0}, one = {1, 1, 1, 1};
    Lanes lo[kRegisters], hi[kRegisters], n[kRegisters], s[kRegisters], q[kRegisters];
    for (int r = 0; r < kRegisters; ++r) {
        lo[r] = inf;
        hi[r] = -inf;
        n[r] = s[r] = q[r] = zero;
    }
    for (int i = 0; i < kMeasureBlock; i += kLanes) {
        for (int r = 0; r < kRegisters; ++r) {
            const Lanes v = Load(x + i + r * kWidth);
            const Mask ok = (v - v) == zero;  // false for NaN and ±inf
            const Lanes w = ok ? v : zero;
            const Lanes vl = ok ? v : inf;
            const Lanes vh = ok ? v : -inf;
            lo[r] = vl < lo[r] ? vl : lo[r];
            hi[r] = vh > hi[r] ? vh : hi[r];
            n[r] += ok ? one : zero;
            s[r] += w;
            q[r] += w * w;
        }
    }
    TBlockStats b{kInf, -kInf, 0, x[kMeasureBlock - 1], 0, 0};
    for (int r = 0; r < kRegisters; ++r)
        for (int j = 0; j < kWidth; ++j) {
            b.Lo = std::min(b.Lo, lo[r][j]);
            b.Hi = std::max(b.Hi, hi[r][j]);
            b.Finite += n[r][j];
            b.Sum += s[r][j];
            b.SumSq += q[r][j];
        }
    return b;
}

#if W5_X86
// Adds lanes 0..7 of four blocks' partial sums v[0..3] into acc, block b in lane b: the
// 4x8 transpose turns sixteen scalar double additions a block into four vector ones.
__attribute__((target("avx2"))) void AddLanes(const __m256 v[4], __m256d& acc)
{
    const __m256 t0 = _mm256_unpacklo_ps(v[0], v[1]), t1 = _mm256_unpackhi_ps(v[0], v[1]);
    const __m256 t2 = _mm256_unpacklo_ps(v[2], v[3]), t3 = _mm256_unpackhi_ps(v[2], v[3]);
    const __m256 c[4] = {
        _mm256_shuffle_ps(t0, t2, _MM_SHUFFLE(1, 0, 1, 0)), _mm256_shuffle_ps(t0, t2, _MM_SHUFFLE(3, 2, 3, 2)),
        _mm256_shuffle_ps(t1, t3, _MM_SHUFFLE(1, 0, 1, 0)), _mm256_shuffle_ps(t1, t3, _MM_SHUFFLE(3, 2, 3, 2)),
    };
    // Converted from memory: a load needs no shuffle unit, an extract does.
    alignas(32) float t[4][8];
    for (int k = 0; k < 4; ++k) _mm256_store_ps(t[k], c[k]);
    for (int k = 0; k < 4; ++k) acc = _mm256_add_pd(acc, _mm256_cvtps_pd(_mm_load_ps(t[k])));
    for (int k = 0; k < 4; ++k) acc = _mm256_add_pd(acc, _mm256_cvtps_pd(_mm_load_ps(t[k] + 4)));
}

template <bool Min>
__attribute__((target("avx2"))) inline __m256 MinOrMax(__m256 a, __m256 b)
{
    return Min ? _mm256_min_ps(a, b) : _mm256_max_ps(a, b);
}

// The extremes of four blocks' lanes, block b in lane b.
template <bool Min>
__attribute__((target("avx2"))) __m128 Extremes(const __m256 v[4])
{
    const auto op = MinOrMax<Min>;
    const __m256 m01 = op(_mm256_unpacklo_ps(v[0], v[1]), _mm256_unpackhi_ps(v[0], v[1]));
    const __m256 m23 = op(_mm256_unpacklo_ps(v[2], v[3]), _mm256_unpackhi_ps(v[2], v[3]));
    const __m256 m = op(_mm256_shuffle_ps(m01, m23, _MM_SHUFFLE(1, 0, 1, 0)),
                        _mm256_shuffle_ps(m01, m23, _MM_SHUFFLE(3, 2, 3, 2)));
    const __m128 lo = _mm256_castps256_ps128(m), hi = _mm256_extractf128_ps(m, 1);
    return Min ? _mm_min_ps(lo, hi) : _mm_max_ps(lo, hi);
}

// Four blocks at a time, without masks: a block with a NaN or infinite sample (its float
// sums are then not finite) is done again by the masked loop.
__attribute__((target("avx2"))) void FourBlocksAvx2(const float* x, TBlockStats* out)
{
    __m256 sa[4], sb[4], qa[4], qb[4], lo[4], hi[4];
    int redo = 0;
    for (int b = 0; b < 4; ++b) {
        const float* d = x + b * kMeasureBlock;
        __m256 s0 = _mm256_setzero_ps(), s1 = s0, q0 = s0, q1 = s0;
        __m256 l0 = _mm256_set1_ps(kInf), l1 = l0, h0 = _mm256_set1_ps(-kInf), h1 = h0;
        for (int i = 0; i < kMeasureBlock; i += kLanes) {
            const __m256 u = _mm256_loadu_ps(d + i), w = _mm256_loadu_ps(d + i + 8);
            s0 = _mm256_add_ps(s0, u);
            s1 = _mm256_add_ps(s1, w);
            q0 = _mm256_add_ps(q0, _mm256_mul_ps(u, u));
            q1 = _mm256_add_ps(q1, _mm256_mul_ps(w, w));
            l0 = _mm256_min_ps(u, l0);
            l1 = _mm256_min_ps(w, l1);
            h0 = _mm256_max_ps(u, h0);
            h1 = _mm256_max_ps(w, h1);
        }
        sa[b] = s0;
        sb[b] = s1;
        qa[b] = q0;
        qb[b] = q1;
        lo[b] = _mm256_min_ps(l0, l1);
        hi[b] = _mm256_max_ps(h0, h1);
        const __m256 t = _mm256_add_ps(s0, s1);
        const __m256 ok = _mm256_cmp_ps(_mm256_sub_ps(t, t), _mm256_setzero_ps(), _CMP_EQ_OQ);
        if (_mm256_movemask_ps(ok) != 0xFF) redo |= 1 << b;
    }
    __m256d sum = _mm256_setzero_pd(), sumSq = sum;
    AddLanes(sa, sum);
    AddLanes(sb, sum);
    AddLanes(qa, sumSq);
    AddLanes(qb, sumSq);
    alignas(32) double s[4], q[4];
    alignas(16) float l[4], h[4];
    _mm256_store_pd(s, sum);
    _mm256_store_pd(q, sumSq);
    _mm_store_ps(l, Extremes<true>(lo));
    _mm_store_ps(h, Extremes<false>(hi));
    for (int b = 0; b < 4; ++b)
        out[b] = (redo >> b & 1) ? VectorBlock(x + b * kMeasureBlock)
                                 : TBlockStats{l[b], h[b], float(kMeasureBlock), x[b * kMeasureBlock + kMeasureBlock - 1], s[b], q[b]};
}

__attribute__((target("avx2"))) void BlocksAvx2(const float* x, size_t count, TBlockStats* out)
{
    size_t b = 0;
    for (; b + 4 <= count; b += 4) FourBlocksAvx2(x + b * kMeasureBlock, out + b);
    for (; b < count; ++b) out[b] = VectorBlock(x + b * kMeasureBlock);
}
#endif

void FullBlocks(TScanPath path, const float* x, size_t count, TBlockStats* out)
{
#if W5_X86
    if (path == TScanPath::Avx2 && ScanPathAvailable(TScanPath::Avx2)) return BlocksAvx2(x, count, out);
#endif
    for (size_t b = 0; b < count; ++b)
        out[b] = path == TScanPath::Scalar ? ScalarBlock(x + b * kMeasureBlock) : VectorBlock(x + b * kMeasureBlock);
}

TBlockStats PartBlock(const float* x, size_t count)
{
    TBlockStats b{kInf, -kInf, 0, x[count - 1], 0, 0};
    for (size_t i = 0; i < count; ++i) {
        const float v = x[i];
        if (!IsFinite(v)) continue;
        b.Lo = std::min(b.Lo, v);
        b.Hi = std::max(b.Hi, v);
        b.Finite += 1;
        b.Sum += v;
        b.SumSq += double(v) * v;
    }
    return b;
}

void AddSamples(std::span<const float> x, size_t begin, size_t end, TSums& t)
{
    for (size_t i = begin; i < end; ++i) {
        const float v = x[i];
        if (!IsFinite(v)) continue;
        t.Count += 1;
        t.Sum += v;
        t.SumSq += double(v) * v;
    }
}

} // namespace

std::vector<TBlockStats> ScanBlocks(TScanPath path, std::span<const float> x, size_t stride,
                                    std::vector<float>& sampled)
{
    const size_t full = x.size() / kMeasureBlock;
    std::vector<TBlockStats> blocks(full + (x.size() % kMeasureBlock ? 1 : 0));
    if (stride > 1) sampled.resize((x.size() + stride - 1) / stride);
    size_t next = 0;  // the next sample to pick
    float* out = sampled.data();
    const auto pick = [&](size_t end) {
        if (stride <= 1) return;
        for (; next < end; next += stride) *out++ = x[next];
    };
    for (size_t b = 0; b < full; b += kChunkBlocks) {
        const size_t n = std::min(kChunkBlocks, full - b);
        FullBlocks(path, x.data() + b * kMeasureBlock, n, blocks.data() + b);
        pick((b + n) * kMeasureBlock);
    }
    if (x.size() % kMeasureBlock)
        blocks.back() = PartBlock(x.data() + full * kMeasureBlock, x.size() % kMeasureBlock);
    pick(x.size());
    return blocks;
}

TSums SumRange(std::span<const float> x, const std::vector<TBlockStats>& blocks, size_t begin,
               size_t end)
{
    TSums t;
    end = std::min(end, x.size());
    if (begin >= end) return t;
    const size_t firstFull = (begin + kMeasureBlock - 1) / kMeasureBlock;
    const size_t lastFull = end / kMeasureBlock;  // one past
    if (firstFull >= lastFull) {
        AddSamples(x, begin, end, t);
        return t;
    }
    AddSamples(x, begin, firstFull * kMeasureBlock, t);
    for (size_t b = firstFull; b < lastFull; ++b) {
        t.Count += blocks[b].Finite;
        t.Sum += blocks[b].Sum;
        t.SumSq += blocks[b].SumSq;
    }
    AddSamples(x, lastFull * kMeasureBlock, end, t);
    return t;
}
