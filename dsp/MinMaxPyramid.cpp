#include "dsp/MinMaxPyramid.h"

#include <algorithm>
#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "dsp/ColumnScan.h"

static_assert(TMinMaxPyramid::kBaseBlock == kScanBlock, "level 0 is the block scan's output");

namespace {

// The plain comparison: NaN never replaces a value, and a value never replaces an
// equal one, as in the scan.
inline void Merge(float vlo, float vhi, float& lo, float& hi)
{
    if (vlo < lo) lo = vlo;
    if (vhi > hi) hi = vhi;
}

} // namespace

void TMinMaxPyramid::Clear()
{
    levels_.clear();
    count_ = 0;
}

// Reuses the levels' storage, so rebuilding the summary of a record of the same length
// allocates nothing.
void TMinMaxPyramid::Build(const float* data, int64_t n)
{
    count_ = std::max<int64_t>(n, 0);
    const int64_t blocks = count_ / kBaseBlock;
    int levels = 0;
    for (int64_t b = blocks; b > 0; b /= kFanOut) ++levels;
    levels_.resize(size_t(levels));
    if (levels == 0) return;
    levels_[0].pairs.resize(size_t(2 * blocks));
    BlockMinMaxPairs(data, blocks, levels_[0].pairs.data());
    for (int l = 1; l < levels; ++l) BuildLevel(levels_[size_t(l - 1)], levels_[size_t(l)]);
}

void TMinMaxPyramid::BuildLevel(const Level& below, Level& next)
{
    const int64_t blocks = below.Size() / kFanOut;
    next.pairs.resize(size_t(2 * blocks));
    const float* in = below.pairs.data();
    float* out = next.pairs.data();
    for (int64_t b = 0; b < blocks; ++b, in += 2 * kFanOut) {
        float lo = in[0], hi = in[1];
        for (int64_t j = 1; j < kFanOut; ++j) Merge(in[2 * j], in[2 * j + 1], lo, hi);
        out[2 * b] = lo;
        out[2 * b + 1] = hi;
    }
}

// Two pairs a step: the smallest values collect in the even lanes, the largest in the
// odd ones. A summary holds no NaN, so the order of the comparisons does not matter.
void TMinMaxPyramid::Take(int level, int64_t first, int64_t last, float& lo, float& hi) const
{
    const float* p = levels_[size_t(level)].pairs.data() + 2 * first;
    int64_t n = last - first;
#if defined(__SSE2__)
    if (n >= 2) {
        __m128 l = _mm_set1_ps(lo), h = _mm_set1_ps(hi);
        for (; n >= 2; n -= 2, p += 4) {
            const __m128 v = _mm_loadu_ps(p);
            l = _mm_min_ps(v, l);
            h = _mm_max_ps(v, h);
        }
        alignas(16) float ls[4], hs[4];
        _mm_store_ps(ls, l);
        _mm_store_ps(hs, h);
        Merge(ls[0], hs[1], lo, hi);
        Merge(ls[2], hs[3], lo, hi);
    }
#endif
    for (; n > 0; --n, p += 2) Merge(p[0], p[1], lo, hi);
}

void TMinMaxPyramid::Range(const float* data, int64_t begin, int64_t end, float& lo,
                           float& hi) const
{
    begin = std::max<int64_t>(begin, 0);
    end = std::min(end, count_);
    if (end - begin < 2 * kBaseBlock || levels_.empty()) {
        ColumnMinMax(data + begin, end - begin, lo, hi);
        return;
    }
    // Whole base blocks inside the range; the samples round them are scanned.
    int64_t first = (begin + kBaseBlock - 1) / kBaseBlock;
    int64_t last = std::min(end / kBaseBlock, levels_[0].Size());
    ColumnMinMax(data + begin, first * kBaseBlock - begin, lo, hi);
    float tlo, thi;
    ColumnMinMax(data + last * kBaseBlock, end - last * kBaseBlock, tlo, thi);
    Merge(tlo, thi, lo, hi);
    // Climb while whole blocks of the next level lie inside: the blocks before the first
    // and after the last of them are taken at this level, each end within one line.
    int level = 0;
    for (; level + 1 < Levels(); ++level) {
        const int64_t up = (first + kFanOut - 1) / kFanOut, upLast = last / kFanOut;
        if (up >= upLast) break;
        Take(level, first, up * kFanOut, lo, hi);
        Take(level, upLast * kFanOut, last, lo, hi);
        first = up;
        last = upLast;
    }
    Take(level, first, last, lo, hi);
}

void TMinMaxPyramid::Prefetch(const float* data, int64_t k) const
{
    constexpr int64_t kLineSamples = int64_t(kLineBytes / sizeof(float));
    if (k < 0 || k >= count_) return;
    // The raw block round k, which the scans on either side of k read ...
    const int64_t first = k / kBaseBlock * kBaseBlock;
    const int64_t last = std::min(first + kBaseBlock, count_) - 1;
    for (int64_t j = first; j < last; j += kLineSamples) __builtin_prefetch(data + j);
    __builtin_prefetch(data + last);
    // ... and the line of k's block and its siblings on every level.
    int64_t b = k / kBaseBlock;
    for (const Level& l : levels_) {
        if (b >= l.Size()) break;
        __builtin_prefetch(l.pairs.data() + 2 * (b / kFanOut * kFanOut));
        b /= kFanOut;
    }
}

void TMinMaxPyramid::RangeOf(const TMinMaxPyramid* pyramid, const float* data, int64_t begin,
                             int64_t end, float& lo, float& hi)
{
    if (pyramid && end - begin >= 4 * kBaseBlock)
        pyramid->Range(data, begin, end, lo, hi);
    else
        ColumnMinMax(data + begin, end - begin, lo, hi);
}
