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
    levels_[0].Resize(blocks);
    BlockMinMaxPairs(data, blocks, levels_[0].pairs.data());
    for (int l = 1; l < levels; ++l) BuildLevel(levels_[size_t(l - 1)], levels_[size_t(l)]);
    for (Level& l : levels_) l.FindEnds();
}

void TMinMaxPyramid::Level::Resize(int64_t blocks)
{
    size = blocks;
    const int64_t lines = (blocks + kFanOut - 1) / kFanOut;
    pairs.resize(size_t(lines * kFanOut * 2));
    ends.resize(size_t(blocks * 4));
}

void TMinMaxPyramid::Level::FindEnds()
{
    for (int64_t line = 0; line < size; line += kFanOut) {
        const int64_t stop = std::min(line + kFanOut, size);
        float lo = pairs[size_t(2 * line)], hi = pairs[size_t(2 * line + 1)];
        for (int64_t b = line; b < stop; ++b) {
            Merge(pairs[size_t(2 * b)], pairs[size_t(2 * b + 1)], lo, hi);
            ends[size_t(4 * b)] = lo;
            ends[size_t(4 * b + 1)] = hi;
        }
        lo = pairs[size_t(2 * (stop - 1))];
        hi = pairs[size_t(2 * (stop - 1) + 1)];
        for (int64_t b = stop - 1; b >= line; --b) {
            Merge(pairs[size_t(2 * b)], pairs[size_t(2 * b + 1)], lo, hi);
            ends[size_t(4 * b + 2)] = lo;
            ends[size_t(4 * b + 3)] = hi;
        }
    }
}

void TMinMaxPyramid::BuildLevel(const Level& below, Level& next)
{
    const int64_t blocks = below.Size() / kFanOut;
    next.Resize(blocks);
    const float* in = below.pairs.data();
    float* out = next.pairs.data();
    for (int64_t b = 0; b < blocks; ++b, in += 2 * kFanOut) {
        float lo = in[0], hi = in[1];
        for (int64_t j = 1; j < kFanOut; ++j) Merge(in[2 * j], in[2 * j + 1], lo, hi);
        out[2 * b] = lo;
        out[2 * b + 1] = hi;
    }
}

namespace {

// The running extremes of a range as plain values.
struct TPlainExtremes {
    float lo = std::numeric_limits<float>::infinity();
    float hi = -std::numeric_limits<float>::infinity();

    void AddSamples(const float* data, int64_t n)
    {
        float l, h;
        ColumnMinMax(data, n, l, h);
        Merge(l, h, lo, hi);
    }
    void AddPair(const float* pair) { Merge(pair[0], pair[1], lo, hi); }
    void AddPairs(const float* line, int64_t a, int64_t b)
    {
        for (int64_t j = a; j < b; ++j) AddPair(line + 2 * j);
    }
    void Result(float& l, float& h) const
    {
        l = lo;
        h = hi;
    }
};

#if defined(__SSE2__)
// The running extremes of a range in vector lanes, kept apart for the samples (every lane
// holds samples) and for the summary's pairs (the smallest in the even lanes, the largest
// in the odd ones). minps/maxps return their second operand when either is NaN, so with
// the running value second a NaN sample leaves it as it was.
struct TLaneExtremes {
    __m128 samplesLo = _mm_set1_ps(std::numeric_limits<float>::infinity());
    __m128 samplesHi = _mm_set1_ps(-std::numeric_limits<float>::infinity());
    __m128 pairsLo = samplesLo, pairsHi = samplesHi;

    // data[0 .. n-1], n > 0, in whole vectors: the last overlaps the one before it, which
    // changes no extreme.
    void AddSamples(const float* data, int64_t n)
    {
        if (n < 4) {
            for (int64_t i = 0; i < n; ++i) Add(_mm_set1_ps(data[i]), samplesLo, samplesHi);
            return;
        }
        __m128 lo2 = samplesLo, hi2 = samplesHi;
        int64_t i = 0;
        for (; i + 8 < n; i += 8) {
            Add(_mm_loadu_ps(data + i), samplesLo, samplesHi);
            Add(_mm_loadu_ps(data + i + 4), lo2, hi2);
        }
        if (i + 4 < n) Add(_mm_loadu_ps(data + i), lo2, hi2);
        Add(_mm_loadu_ps(data + n - 4), samplesLo, samplesHi);
        Add(lo2, samplesLo, samplesHi);
        Add(hi2, samplesLo, samplesHi);
    }
    void AddPair(const float* pair)
    {
        const __m128 v = _mm_castpd_ps(_mm_load1_pd(reinterpret_cast<const double*>(pair)));
        Add(v, pairsLo, pairsHi);
    }
    // Pairs a .. b-1 (0 <= a < b <= kFanOut) of the line at `line`. The pairs outside
    // read as +inf (even lanes) and -inf (odd lanes), so the line's four vectors combine
    // in a tree before they meet the running values.
    void AddPairs(const float* line, int64_t a, int64_t b)
    {
        const float inf = std::numeric_limits<float>::infinity();
        const __m128 outside = _mm_setr_ps(inf, -inf, inf, -inf);
        const __m128i from = _mm_set1_epi32(int(a) - 1), to = _mm_set1_epi32(int(b));
        __m128 v[4];
        for (int q = 0; q < 4; ++q) {
            const __m128i pair = _mm_setr_epi32(2 * q, 2 * q, 2 * q + 1, 2 * q + 1);
            const __m128 in = _mm_castsi128_ps(
                _mm_and_si128(_mm_cmpgt_epi32(pair, from), _mm_cmpgt_epi32(to, pair)));
            v[q] = _mm_or_ps(_mm_and_ps(in, _mm_load_ps(line + 4 * q)), _mm_andnot_ps(in, outside));
        }
        const __m128 lo = _mm_min_ps(_mm_min_ps(v[0], v[1]), _mm_min_ps(v[2], v[3]));
        const __m128 hi = _mm_max_ps(_mm_max_ps(v[0], v[1]), _mm_max_ps(v[2], v[3]));
        pairsLo = _mm_min_ps(lo, pairsLo);
        pairsHi = _mm_max_ps(hi, pairsHi);
    }
    void Result(float& lo, float& hi) const
    {
        __m128 l = _mm_min_ps(samplesLo, _mm_shuffle_ps(pairsLo, pairsLo, _MM_SHUFFLE(2, 2, 0, 0)));
        __m128 h = _mm_max_ps(samplesHi, _mm_shuffle_ps(pairsHi, pairsHi, _MM_SHUFFLE(3, 3, 1, 1)));
        l = _mm_min_ps(l, _mm_movehl_ps(l, l));
        h = _mm_max_ps(h, _mm_movehl_ps(h, h));
        lo = _mm_cvtss_f32(_mm_min_ss(l, _mm_shuffle_ps(l, l, 1)));
        hi = _mm_cvtss_f32(_mm_max_ss(h, _mm_shuffle_ps(h, h, 1)));
    }

private:
    static void Add(__m128 v, __m128& lo, __m128& hi)
    {
        lo = _mm_min_ps(v, lo);
        hi = _mm_max_ps(v, hi);
    }
};
using TExtremes = TLaneExtremes;
#else
using TExtremes = TPlainExtremes;
#endif

} // namespace

// Blocks first .. last-1 of a level, a line at a time: a part of a line that starts with
// it, or ends with it or with the level, is one entry of the ends; only a part strictly
// inside is read from the pairs.
template <class Acc>
[[gnu::always_inline]] inline void TMinMaxPyramid::Take(const Level& level, int64_t first, int64_t last, Acc& acc) const
{
    while (first < last) {
        const int64_t line = first / kFanOut * kFanOut;
        const int64_t stop = std::min(line + kFanOut, level.Size());
        const int64_t to = std::min(last, stop);
        if (first == line)
            acc.AddPair(level.ends.data() + 4 * (to - 1));
        else if (to == stop)
            acc.AddPair(level.ends.data() + 4 * first + 2);
        else
            acc.AddPairs(level.pairs.data() + 2 * line, first - line, to - line);
        first = to;
    }
}

// The samples outside whole base blocks are scanned, the rest is read from the coarsest
// levels that fit: climbing while whole blocks of the next level lie inside, the blocks
// before the first and after the last of them are taken at this level, each a part of one
// line. Which zero a range reports when its extreme is a zero may differ from the scan's.
template <class Acc>
void TMinMaxPyramid::RangeWith(const float* data, int64_t begin, int64_t end, float& lo,
                               float& hi) const
{
    int64_t first = (begin + kBaseBlock - 1) / kBaseBlock;
    int64_t last = std::min(end / kBaseBlock, levels_[0].Size());
    Acc acc;
    if (first * kBaseBlock > begin) acc.AddSamples(data + begin, first * kBaseBlock - begin);
    if (end > last * kBaseBlock) acc.AddSamples(data + last * kBaseBlock, end - last * kBaseBlock);
    size_t level = 0;
    for (; level + 1 < levels_.size(); ++level) {
        const int64_t up = (first + kFanOut - 1) / kFanOut, upLast = last / kFanOut;
        if (up >= upLast) break;
        // From `first` to the end of its line, and from the start of the line of
        // `last - 1` to it: a whole block of the next level among them is taken twice,
        // which changes no extreme and saves asking where each part ends.
        acc.AddPair(levels_[level].ends.data() + 4 * first + 2);
        acc.AddPair(levels_[level].ends.data() + 4 * (last - 1));
        first = up;
        last = upLast;
    }
    Take(levels_[level], first, last, acc);
    acc.Result(lo, hi);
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
    RangeWith<TExtremes>(data, begin, end, lo, hi);
}

void TMinMaxPyramid::RangeOf(const TMinMaxPyramid* pyramid, const float* data, int64_t begin,
                             int64_t end, float& lo, float& hi)
{
    if (pyramid && end - begin >= 4 * kBaseBlock)
        pyramid->Range(data, begin, end, lo, hi);
    else
        ColumnMinMax(data + begin, end - begin, lo, hi);
}
