#include "wavelib/MinMaxPyramid.h"

#include <algorithm>
#include <limits>

#include "wavelib/ColumnScan.h"
#include "wavelib/Engine.h"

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
// (a live trace, every pass) allocates nothing.
void TMinMaxPyramid::Build(const float* data, int64_t n)
{
    count_ = std::max<int64_t>(n, 0);
    int64_t blocks = count_ / kBaseBlock;
    int levels = 0;
    for (int64_t b = blocks; b > 0; b /= 2) ++levels;
    levels_.resize(size_t(levels));
    if (levels == 0) return;
    levels_[0].lo.resize(size_t(blocks));
    levels_[0].hi.resize(size_t(blocks));
    BlockMinMax(data, blocks, levels_[0].lo.data(), levels_[0].hi.data());
    for (int l = 1; l < levels; ++l) {
        const Level& below = levels_[size_t(l - 1)];
        Level& next = levels_[size_t(l)];
        blocks /= 2;
        next.lo.resize(size_t(blocks));
        next.hi.resize(size_t(blocks));
        for (int64_t b = 0; b < blocks; ++b) {
            float lo = below.lo[size_t(2 * b)], hi = below.hi[size_t(2 * b)];
            Merge(below.lo[size_t(2 * b + 1)], below.hi[size_t(2 * b + 1)], lo, hi);
            next.lo[size_t(b)] = lo;
            next.hi[size_t(b)] = hi;
        }
    }
}

void TMinMaxPyramid::Take(int level, int64_t first, int64_t last, float& lo, float& hi) const
{
    const Level& l = levels_[size_t(level)];
    for (int64_t b = first; b < last; ++b) Merge(l.lo[size_t(b)], l.hi[size_t(b)], lo, hi);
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
    int64_t last = std::min<int64_t>(end / kBaseBlock, int64_t(levels_[0].lo.size()));
    ColumnMinMax(data + begin, first * kBaseBlock - begin, lo, hi);
    float tlo, thi;
    ColumnMinMax(data + last * kBaseBlock, end - last * kBaseBlock, tlo, thi);
    Merge(tlo, thi, lo, hi);
    // Climb while a coarser level still covers something: an odd block at either end
    // is taken at this level, the even-aligned middle goes one level up.
    int level = 0;
    while (level + 1 < Levels() && last - first >= 2) {
        if (first & 1) Take(level, first, first + 1, lo, hi), ++first;
        if (last & 1) Take(level, last - 1, last, lo, hi), --last;
        first /= 2;
        last /= 2;
        ++level;
    }
    Take(level, first, last, lo, hi);
}

void TMinMaxPyramid::RangeOf(const TMinMaxPyramid* pyramid, const float* data, int64_t begin,
                             int64_t end, float& lo, float& hi)
{
    if (pyramid && end - begin >= 4 * kBaseBlock)
        pyramid->Range(data, begin, end, lo, hi);
    else
        ColumnMinMax(data + begin, end - begin, lo, hi);
}

const TMinMaxPyramid* TWaveData::Summaries::For(const TSignal& sig)
{
    if (sig.Count < kPyramidMinCount) return nullptr;
    Entry& e = entries[&sig];
    const Stamp now{sig.Data, sig.Count, sig.Generation};
    if (e.built == now) return &e.pyramid;
    if (!(e.seen == now)) {
        e.seen = now;
        return nullptr;
    }
    e.pyramid.Build(sig.Data, sig.Count);
    e.built = now;
    return &e.pyramid;
}

const TMinMaxPyramid* TWaveData::SummaryFor(const TSignal* sig)
{
    return sig ? summaries_->For(*sig) : nullptr;
}

void TWaveData::RangeMinMax(TSignal* sig, int64_t begin, int64_t end, float& lo, float& hi)
{
    begin = std::max<int64_t>(begin, 0);
    end = sig ? std::min<int64_t>(end, sig->Count) : 0;
    if (end <= begin) {
        ColumnMinMax(nullptr, 0, lo, hi);
        return;
    }
    TMinMaxPyramid::RangeOf(SummaryFor(sig), sig->Data, begin, end, lo, hi);
}
