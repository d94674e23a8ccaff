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
constexpr int kLanes = 32;  // float partial sums per group: four AVX2 registers, no waiting on one
constexpr size_t kGroup = size_t(kSumBlocks) * kMeasureBlock;
static_assert(kMeasureBlock % kLanes == 0, "every block starts at lane 0");
constexpr size_t kLaneStride = 16;  // see GroupAvx2

struct Totals {
    float Lo = kInf, Hi = -kInf;
    double Finite = 0;
};

// Every stride-th sample into the histogram's samples, taken block by block while the
// block's lines are the freshest in the cache.
struct Picker {
    const float* X;
    size_t Stride, Next = 0;  // the next sample to pick
    float* Out;

    void To(size_t end)
    {
        // Four at a time while they fit: the loop's own count and branch cost more than a pick.
        for (; Next + 3 * Stride < end; Next += 4 * Stride, Out += 4) {
            Out[0] = X[Next];
            Out[1] = X[Next + Stride];
            Out[2] = X[Next + 2 * Stride];
            Out[3] = X[Next + 3 * Stride];
        }
        for (; Next < end; Next += Stride) *Out++ = X[Next];
    }
};

void Fold(const TBlockStats* b, size_t n, Totals& t)
{
    for (size_t i = 0; i < n; ++i) {
        t.Lo = std::min(t.Lo, b[i].Lo);
        t.Hi = std::max(t.Hi, b[i].Hi);
        t.Finite += b[i].Finite;
    }
}

// The lanes in double, lane k into partial sum k mod 4, the four added last: a chain of
// 32 additions would hold up the next group longer than its samples take to read.
TGroupSums AddUp(const float* s, const float* q, double count)
{
    constexpr int kParts = 4;
    double ps[kParts] = {}, pq[kParts] = {};
    for (int k = 0; k < kLanes; ++k) {
        ps[k % kParts] += s[k];
        pq[k % kParts] += q[k];
    }
    return {(ps[0] + ps[1]) + (ps[2] + ps[3]), (pq[0] + pq[1]) + (pq[2] + pq[3]), count};
}

// The plain form of a group's statistics, sample by sample.
TGroupSums ScalarGroup(const float* x, size_t blocks, TBlockStats* out)
{
    float s[kLanes] = {}, q[kLanes] = {};
    double count = 0;
    for (size_t b = 0; b < blocks; ++b) {
        const float* d = x + b * kMeasureBlock;
        float lo = kInf, hi = -kInf;
        int n = 0;
        for (int i = 0; i < kMeasureBlock; ++i) {
            const float v = d[i];
            if (!IsFinite(v)) continue;
            lo = std::min(lo, v);
            hi = std::max(hi, v);
            ++n;
            s[i % kLanes] += v;
            q[i % kLanes] += v * v;
        }
        out[b] = {lo, hi, float(n), d[kMeasureBlock - 1]};
        count += n;
    }
    return AddUp(s, q, count);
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

TGroupSums VectorGroup(const float* x, size_t blocks, TBlockStats* out)
{
    const Lanes inf = {kInf, kInf, kInf, kInf}, zero = {0, 0, 0, 0}, one = {1, 1, 1, 1};
    Lanes s[kRegisters], q[kRegisters];
    for (int r = 0; r < kRegisters; ++r) s[r] = q[r] = zero;
    double count = 0;
    for (size_t b = 0; b < blocks; ++b) {
        const float* d = x + b * kMeasureBlock;
        Lanes lo = inf, hi = -inf, n = zero;
        for (int i = 0; i < kMeasureBlock; i += kLanes) {
            for (int r = 0; r < kRegisters; ++r) {
                const Lanes v = Load(d + i + r * kWidth);
                const Mask ok = (v - v) == zero;  // false for NaN and ±inf
                const Lanes w = ok ? v : zero;
                const Lanes vl = ok ? v : inf;
                const Lanes vh = ok ? v : -inf;
                lo = vl < lo ? vl : lo;
                hi = vh > hi ? vh : hi;
                n += ok ? one : zero;
                s[r] += w;
                q[r] += w * w;
            }
        }
        TBlockStats st{kInf, -kInf, 0, d[kMeasureBlock - 1]};
        for (int j = 0; j < kWidth; ++j) {
            st.Lo = std::min(st.Lo, lo[j]);
            st.Hi = std::max(st.Hi, hi[j]);
            st.Finite += n[j];
        }
        out[b] = st;
        count += st.Finite;
    }
    float fs[kLanes], fq[kLanes];
    std::memcpy(fs, s, sizeof fs);
    std::memcpy(fq, q, sizeof fq);
    return AddUp(fs, fq, count);
}

#if W5_X86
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

// AddUp on the four registers of lanes, partial sum j in double lane j.
__attribute__((target("avx2"))) double Total(__m256d parts)
{
    alignas(32) double p[4];
    _mm256_store_pd(p, parts);
    return (p[0] + p[1]) + (p[2] + p[3]);
}

__attribute__((target("avx2"))) TGroupSums AddUpAvx2(const __m256 s[4], const __m256 q[4], double count)
{
    __m256d ps = _mm256_setzero_pd(), pq = ps;
    for (int r = 0; r < 4; ++r) {
        ps = _mm256_add_pd(ps, _mm256_cvtps_pd(_mm256_castps256_ps128(s[r])));
        pq = _mm256_add_pd(pq, _mm256_cvtps_pd(_mm256_castps256_ps128(q[r])));
        ps = _mm256_add_pd(ps, _mm256_cvtps_pd(_mm256_extractf128_ps(s[r], 1)));
        pq = _mm256_add_pd(pq, _mm256_cvtps_pd(_mm256_extractf128_ps(q[r], 1)));
    }
    return {Total(ps), Total(pq), count};
}

// The statistics of four full blocks from their extremes (block b in lane b) and their
// last samples, written as four TBlockStats in one transpose.
__attribute__((target("avx2"))) void PutFour(const float* x, __m128 lo, __m128 hi, TBlockStats* out)
{
    static_assert(sizeof(TBlockStats) == 4 * sizeof(float));
    const __m128 full = _mm_set1_ps(float(kMeasureBlock));
    const __m128 last = _mm_setr_ps(x[kMeasureBlock - 1], x[2 * kMeasureBlock - 1], x[3 * kMeasureBlock - 1],
                                    x[4 * kMeasureBlock - 1]);
    const __m128 lh01 = _mm_unpacklo_ps(lo, hi), lh23 = _mm_unpackhi_ps(lo, hi);
    const __m128 fl01 = _mm_unpacklo_ps(full, last), fl23 = _mm_unpackhi_ps(full, last);
    float* o = &out[0].Lo;
    _mm_storeu_ps(o, _mm_movelh_ps(lh01, fl01));
    _mm_storeu_ps(o + 4, _mm_movehl_ps(fl01, lh01));
    _mm_storeu_ps(o + 8, _mm_movelh_ps(lh23, fl23));
    _mm_storeu_ps(o + 12, _mm_movehl_ps(fl23, lh23));
}

// v · 1 + s is rounded once, so it is v + s to the bit; written so, the sums run on the
// multiply-add units and leave the adders to the extremes (a pass over a million samples
// measured 89 → 79 µs).
// The 1 is read from memory by each multiply-add: held in a register, it would leave
// the pass one register short and the sums would go to the stack.
alignas(32) constexpr float kOnes[8] = {1, 1, 1, 1, 1, 1, 1, 1};

__attribute__((target("avx2,fma"))) inline __m256 AddOnFma(__m256 s, __m256 v)
{
    asm("vfmadd231ps %[one], %[v], %[s]" : [s] "+x"(s) : [v] "x"(v), [one] "m"(kOnes));
    return s;
}

// v · v rounded before it is added: built with FMA, the compiler would otherwise fuse the
// multiply into the addition, and the sums would differ from the other paths'.
__attribute__((target("avx2,fma"))) inline __m256 Square(__m256 v)
{
    __m256 p = _mm256_mul_ps(v, v);
    asm("" : "+x"(p));
    return p;
}

// The sums of a group in eight registers, by name: lane j of S<r> adds samples 8r + j,
// 8r + j + 32, ... of the group, Q<r> their squares. Held in an array indexed by a loop
// variable, they were stored to the stack after every block.
struct SumRegisters {
    __m256 S0, S1, S2, S3, Q0, Q1, Q2, Q3;
};

// Eight samples into one register of sums and one of squares.
[[gnu::always_inline]] __attribute__((target("avx2,fma"))) inline void Add(__m256& s, __m256& q, __m256 v)
{
    s = AddOnFma(s, v);
    q = _mm256_add_ps(q, Square(v));
}

// Sixteen samples from d into two registers of sums, their extremes per lane into lo and
// hi, and with InLanes the first of them picked. Worked out here, while the samples are in
// registers: the compiler would otherwise move the trees of minima and maxima down to
// where their results are used and keep the samples waiting there, pushing out the sums.
template <bool InLanes>
[[gnu::always_inline]] __attribute__((target("avx2,fma"))) inline void Pair(const float* d, __m256& s0, __m256& q0,
                                                                           __m256& s1, __m256& q1, __m256& lo,
                                                                           __m256& hi, float* picked)
{
    const __m256 v0 = _mm256_loadu_ps(d), v1 = _mm256_loadu_ps(d + 8);
    Add(s0, q0, v0);
    Add(s1, q1, v1);
    if constexpr (InLanes) _mm_store_ss(picked, _mm256_castps256_ps128(v0));
    lo = _mm256_min_ps(v0, v1);
    hi = _mm256_max_ps(v0, v1);
    asm("" : "+x"(lo), "+x"(hi));
}

// Half a block, 32 samples from d: into the sums, their extremes per lane into lo and hi,
// and with InLanes samples 0 and 16 picked.
template <bool InLanes>
[[gnu::always_inline]] __attribute__((target("avx2,fma"))) inline void HalfBlock(const float* d, SumRegisters& r,
                                                                                __m256& lo, __m256& hi,
                                                                                float*& picked)
{
    __m256 l01, h01, l23, h23;
    Pair<InLanes>(d, r.S0, r.Q0, r.S1, r.Q1, l01, h01, picked);
    Pair<InLanes>(d + 16, r.S2, r.Q2, r.S3, r.Q3, l23, h23, picked + 1);
    if constexpr (InLanes) picked += 2;
    lo = _mm256_min_ps(l01, l23);
    hi = _mm256_max_ps(h01, h23);
    asm("" : "+x"(lo), "+x"(hi));
}

// A whole block: its extremes per lane into lo and hi (the second half's first, as
// vminps gives its second operand for equal zeros).
template <bool InLanes>
[[gnu::always_inline]] __attribute__((target("avx2,fma"))) inline void Block(const float* d, SumRegisters& r,
                                                                            float* lo, float* hi, float*& picked)
{
    __m256 l0, h0, l1, h1;
    HalfBlock<InLanes>(d, r, l0, h0, picked);
    HalfBlock<InLanes>(d + kLanes, r, l1, h1, picked);
    // The sums are added here, not gathered into one chain at the end of the four blocks,
    // where their squares would wait on the stack.
    asm("" : "+x"(r.S0), "+x"(r.S1), "+x"(r.S2), "+x"(r.S3), "+x"(r.Q0), "+x"(r.Q1), "+x"(r.Q2), "+x"(r.Q3));
    _mm256_store_ps(lo, _mm256_min_ps(l1, l0));
    _mm256_store_ps(hi, _mm256_max_ps(h1, h0));
}

// A full group without masks: false when a sample is NaN or infinite (its lane's sum is
// then not finite), and the masked form must do the group. lo and hi gather the
// extremes of a group that succeeds. The histogram's samples are picked after every four
// blocks: picked after the group, they would stall the pass as a run of loads and stores.
// Built for processors with AVX2 and FMA.
// With every sixteenth sample wanted (InLanes, a record of about a million samples), the
// picks are the first lanes of the first and third register of each half block, stored
// two at a time from the registers; the picker must then stand at the group's first sample.
template <bool InLanes>
__attribute__((target("avx2,fma"))) bool GroupAvx2(const float* x, TBlockStats* out, TGroupSums& sums, __m128& lo,
                                               __m128& hi, Picker* pick)
{
    float* picked = InLanes ? pick->Out : nullptr;
    const __m256 zero = _mm256_setzero_ps();
    SumRegisters r{zero, zero, zero, zero, zero, zero, zero, zero};
    // Each four blocks' extremes, folded into the group's after the group: held in
    // registers across it, they too would leave the blocks short of registers.
    alignas(16) float ql[kSumBlocks], qh[kSumBlocks];
    for (int quad = 0; quad < kSumBlocks; quad += 4) {
        // The four blocks' extremes wait in memory for the transpose: kept in registers,
        // they would push the sums out.
        alignas(32) float l[4][8], h[4][8];
        const float* d = x + quad * kMeasureBlock;
        Block<InLanes>(d, r, l[0], h[0], picked);
        Block<InLanes>(d + kMeasureBlock, r, l[1], h[1], picked);
        Block<InLanes>(d + 2 * kMeasureBlock, r, l[2], h[2], picked);
        Block<InLanes>(d + 3 * kMeasureBlock, r, l[3], h[3], picked);
        const __m256 lv[4] = {_mm256_load_ps(l[0]), _mm256_load_ps(l[1]), _mm256_load_ps(l[2]), _mm256_load_ps(l[3])};
        const __m256 hv[4] = {_mm256_load_ps(h[0]), _mm256_load_ps(h[1]), _mm256_load_ps(h[2]), _mm256_load_ps(h[3])};
        const __m128 el = Extremes<true>(lv), eh = Extremes<false>(hv);
        _mm_store_ps(ql + quad, el);
        _mm_store_ps(qh + quad, eh);
        PutFour(d, el, eh, out + quad);
        if (!InLanes && pick) pick->To(size_t(d + 4 * kMeasureBlock - pick->X));
    }
    if constexpr (InLanes) {
        pick->Next += kGroup;
        pick->Out = picked;
    }
    const __m256 t = _mm256_add_ps(_mm256_add_ps(r.S0, r.S1), _mm256_add_ps(r.S2, r.S3));
    const __m256 ok = _mm256_cmp_ps(_mm256_sub_ps(t, t), zero, _CMP_EQ_OQ);
    if (_mm256_movemask_ps(ok) != 0xFF) return false;
    const __m256 s[4] = {r.S0, r.S1, r.S2, r.S3}, q[4] = {r.Q0, r.Q1, r.Q2, r.Q3};
    sums = AddUpAvx2(s, q, double(kGroup));
    for (int quad = 0; quad < kSumBlocks; quad += 4) {
        lo = _mm_min_ps(lo, _mm_load_ps(ql + quad));
        hi = _mm_max_ps(hi, _mm_load_ps(qh + quad));
    }
    return true;
}

// Folds four lanes of extremes into the totals.
__attribute__((target("avx2"))) void FoldLanes(__m128 lo, __m128 hi, Totals& t)
{
    alignas(16) float l[4], h[4];
    _mm_store_ps(l, lo);
    _mm_store_ps(h, hi);
    for (int k = 0; k < 4; ++k) {
        t.Lo = std::min(t.Lo, l[k]);
        t.Hi = std::max(t.Hi, h[k]);
    }
}
#endif

TBlockStats PartBlock(const float* x, size_t count)
{
    TBlockStats b{kInf, -kInf, 0, x[count - 1]};
    for (size_t i = 0; i < count; ++i) {
        const float v = x[i];
        if (!IsFinite(v)) continue;
        b.Lo = std::min(b.Lo, v);
        b.Hi = std::max(b.Hi, v);
        b.Finite += 1;
    }
    return b;
}

// The samples of a part group, four lanes at a time, each lane's sums in double (a
// float's square is exact in double), the lanes added last: the same for every path, and
// a quarter of the steps of adding them one by one.
typedef double Doubles __attribute__((vector_size(16)));

void AddSamples(std::span<const float> x, size_t begin, size_t end, TSums& t)
{
    const Lanes zero = {0, 0, 0, 0};
    Doubles s01 = {0, 0}, s23 = s01, q01 = s01, q23 = s01;
    Mask finite = {0, 0, 0, 0};  // minus the count of each lane
    size_t i = begin;
    for (; i + kWidth <= end; i += kWidth) {
        const Lanes v = Load(x.data() + i);
        const Mask ok = (v - v) == zero;  // false for NaN and ±inf
        const Lanes w = ok ? v : zero;
        finite += ok;
        const Doubles lo = __builtin_convertvector(__builtin_shufflevector(w, w, 0, 1), Doubles);
        const Doubles hi = __builtin_convertvector(__builtin_shufflevector(w, w, 2, 3), Doubles);
        s01 += lo;
        s23 += hi;
        q01 += lo * lo;
        q23 += hi * hi;
    }
    t.Count -= double(int64_t(finite[0]) + finite[1] + finite[2] + finite[3]);
    t.Sum += (s01[0] + s01[1]) + (s23[0] + s23[1]);
    t.SumSq += (q01[0] + q01[1]) + (q23[0] + q23[1]);
    for (; i < end; ++i) {
        const float v = x[i];
        if (!IsFinite(v)) continue;
        t.Count += 1;
        t.Sum += v;
        t.SumSq += double(v) * v;
    }
}

} // namespace

void ScanBlocks(TScanPath path, std::span<const float> x, size_t stride, TBlockScan& scan)
{
    const size_t full = x.size() / kMeasureBlock, part = x.size() % kMeasureBlock;
    const size_t groups = (full + kSumBlocks - 1) / kSumBlocks;
    scan.Blocks.resize(full + (part ? 1 : 0));
    scan.Groups.resize(groups);
    scan.Sampled.resize(stride > 1 ? (x.size() + stride - 1) / stride : 0);
    Totals t;
#if W5_X86
    const bool avx2 = path == TScanPath::Avx2 && ScanPathAvailable(TScanPath::Avx2) && __builtin_cpu_supports("fma");
    __m128 lo = _mm_set1_ps(kInf), hi = _mm_set1_ps(-kInf);
#endif
    Picker picker{x.data(), stride, 0, scan.Sampled.data()};
    Picker* pick = stride > 1 ? &picker : nullptr;
    for (size_t g = 0; g < groups; ++g) {
        const size_t first = g * kSumBlocks, n = std::min<size_t>(kSumBlocks, full - first);
        const float* d = x.data() + first * kMeasureBlock;
        TBlockStats* b = scan.Blocks.data() + first;
#if W5_X86
        const bool inLanes = stride == kLaneStride && picker.Next == first * kMeasureBlock;
        if (avx2 && n == size_t(kSumBlocks) &&
            (inLanes ? GroupAvx2<true>(d, b, scan.Groups[g], lo, hi, pick)
                     : GroupAvx2<false>(d, b, scan.Groups[g], lo, hi, pick))) {
            t.Finite += double(kGroup);
            continue;
        }
#endif
        scan.Groups[g] = path == TScanPath::Scalar ? ScalarGroup(d, n, b) : VectorGroup(d, n, b);
        Fold(b, n, t);
        if (pick) pick->To((first + n) * kMeasureBlock);
    }
#if W5_X86
    if (avx2) FoldLanes(lo, hi, t);
#endif
    if (part) {
        scan.Blocks.back() = PartBlock(x.data() + full * kMeasureBlock, part);
        Fold(&scan.Blocks.back(), 1, t);
    }
    if (pick) pick->To(x.size());
    scan.Lo = t.Lo;
    scan.Hi = t.Hi;
    scan.Finite = t.Finite;
}

TSums SumRange(std::span<const float> x, const TBlockScan& scan, size_t begin, size_t end)
{
    TSums t;
    end = std::min(end, x.size());
    if (begin >= end) return t;
    // Group g holds [g * kGroup, min((g + 1) * kGroup, fullEnd)).
    const size_t fullEnd = x.size() / kMeasureBlock * kMeasureBlock;
    const size_t firstGroup = (begin + kGroup - 1) / kGroup;
    const size_t lastGroup = end >= fullEnd ? scan.Groups.size() : end / kGroup;  // one past
    if (firstGroup >= lastGroup) {
        AddSamples(x, begin, end, t);
        return t;
    }
    AddSamples(x, begin, firstGroup * kGroup, t);
    for (size_t g = firstGroup; g < lastGroup; ++g) {
        t.Count += scan.Groups[g].Count;
        t.Sum += scan.Groups[g].Sum;
        t.SumSq += scan.Groups[g].SumSq;
    }
    AddSamples(x, std::min(lastGroup * kGroup, fullEnd), end, t);
    return t;
}
