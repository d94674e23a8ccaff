#include "raster/ColumnFill.h"

#include <algorithm>
#include <bit>
#include <limits>

namespace {

// A rectangle costs about as much as this many rows of a one-pixel-wide one, both on the
// raster engine (~110 ns against ~3.5 ns, measured offscreen) and written into the
// pixels (the runs' bookkeeping against a store into a line the column before already
// brought in): the runs are used while they number fewer than the segments plus their
// rows over this.
constexpr int64_t kRowsPerRect = 32;
// Sizes beyond which the sweep's buffers would outgrow the plot; the segments serve.
constexpr int32_t kMaxSweepRows = 1 << 16;
constexpr int64_t kMaxSpreadPerColumn = 4;
// Written row by row, a trace costs a vector step for every four pixels of its box;
// down its columns, a store for every pixel it covers in a line of its own. The rows
// serve once the segments cover this share of the box or more.
constexpr int64_t kDenseBoxShare = 4;
// Unless its rows barely change (bars of one height, a flat line): a handful of runs,
// at most one per this many segments, is cheaper still.
constexpr int64_t kFewRunsShare = 8;

constexpr int kWordBits = 64;

// First set bit at or after pos, or -1.
int32_t NextSet(const std::vector<uint64_t>& bits, int32_t pos)
{
    size_t wi = size_t(pos / kWordBits);
    uint64_t w = bits[wi] & (~0ull << (pos % kWordBits));
    while (w == 0) {
        if (++wi == bits.size()) return -1;
        w = bits[wi];
    }
    return int32_t(wi) * kWordBits + std::countr_zero(w);
}

// First clear bit at or after pos; the bits past the last column are always clear.
int32_t NextClear(const std::vector<uint64_t>& bits, int32_t pos)
{
    size_t wi = size_t(pos / kWordBits);
    uint64_t w = ~bits[wi] & (~0ull << (pos % kWordBits));
    while (w == 0) {
        if (++wi == bits.size()) return int32_t(wi) * kWordBits;
        w = ~bits[wi];
    }
    return int32_t(wi) * kWordBits + std::countr_zero(w);
}

} // namespace

void TColumnFill::Begin(int32_t columns)
{
    segments_.clear();
    minX_ = minRow_ = std::numeric_limits<int32_t>::max();
    maxX_ = maxRow_ = std::numeric_limits<int32_t>::min();
    if (columns > 0 && segments_.capacity() < size_t(columns)) segments_.reserve(size_t(columns));
    pixelRows_ = 0;
    runsReady_ = false;
}

const std::vector<QRect>& TColumnFill::Rects()
{
    const int64_t n = int64_t(segments_.size());
    if (n < 2) return segments_;
    if (runsReady_) return runs_;
    const int64_t rows = int64_t(maxRow_) - minRow_ + 1;
    const int64_t spread = int64_t(maxX_) - minX_ + 1;
    if (rows > kMaxSweepRows || spread > kMaxSpreadPerColumn * n) return segments_;
    budget_ = size_t(n + pixelRows_ / kRowsPerRect);
    return Sweep() ? runs_ : segments_;
}

const TColumnFill::Spans* TColumnFill::Dense()
{
    const int64_t n = int64_t(segments_.size());
    if (n < 2) return nullptr;
    const int64_t rows = int64_t(maxRow_) - minRow_ + 1;
    const int64_t spread = int64_t(maxX_) - minX_ + 1;
    if (rows > kMaxSweepRows || spread > kMaxSpreadPerColumn * n) return nullptr;
    if (pixelRows_ * kDenseBoxShare < rows * spread) return nullptr;
    // The sweep stops as soon as the runs outnumber a handful.
    budget_ = size_t(std::max<int64_t>(n / kFewRunsShare, 1));
    if (Sweep()) {
        runsReady_ = true;
        return nullptr;
    }
    spans_.left = minX_;
    spans_.first = minRow_;
    spans_.last = maxRow_;
    spans_.top.assign(size_t(spread), 1);
    spans_.bottom.assign(size_t(spread), 0);
    for (const QRect& s : segments_) {
        spans_.top[size_t(s.left() - minX_)] = s.top();
        spans_.bottom[size_t(s.left() - minX_)] = s.bottom();
    }
    return &spans_;
}

// Walks the rows top-down with the set of columns that cover each; a row where no
// segment starts or ends has the runs of the row above, so those grow instead.
bool TColumnFill::Sweep()
{
    const int32_t rows = maxRow_ - minRow_ + 2;  // ends are marked one row below a segment
    rowHead_.assign(size_t(rows) + 1, 0);
    for (const QRect& s : segments_) {
        ++rowHead_[size_t(s.top() - minRow_) + 1];
        ++rowHead_[size_t(s.bottom() + 1 - minRow_) + 1];
    }
    for (int32_t r = 0; r < rows; ++r) rowHead_[size_t(r) + 1] += rowHead_[size_t(r)];
    events_.resize(segments_.size() * 2);
    for (const QRect& s : segments_) {
        events_[size_t(rowHead_[size_t(s.top() - minRow_)]++)] = s.left() - minX_;
        events_[size_t(rowHead_[size_t(s.bottom() + 1 - minRow_)]++)] = s.left() - minX_;
    }
    // rowHead_[r] now ends row r's events; row r starts where row r - 1 ended.

    active_.assign(size_t((maxX_ - minX_) / kWordBits) + 1, 0);
    runs_.clear();
    // Room for the usual case up front; beyond it the buffer grows only as far as the
    // runs go (never past the budget, which the plot's size bounds) and stays grown.
    if (runs_.capacity() < segments_.size() * 2) runs_.reserve(segments_.size() * 2);
    groupBegin_ = 0;
    groupRow_ = minRow_;
    for (int32_t r = 0; r + 1 < rows; ++r) {
        const int32_t first = r == 0 ? 0 : rowHead_[size_t(r) - 1];
        const int32_t last = rowHead_[size_t(r)];
        if (first == last) continue;
        for (int32_t e = first; e < last; ++e) {
            const int32_t c = events_[size_t(e)];
            active_[size_t(c / kWordBits)] ^= 1ull << (c % kWordBits);
        }
        CloseGroup(minRow_ + r);
        EmitRuns(minRow_ + r);
        if (runs_.size() > budget_) return false;
    }
    CloseGroup(maxRow_ + 1);
    return true;
}

void TColumnFill::CloseGroup(int32_t row)
{
    for (size_t i = groupBegin_; i < runs_.size(); ++i) runs_[i].setHeight(row - groupRow_);
    groupBegin_ = runs_.size();
    groupRow_ = row;
}

void TColumnFill::EmitRuns(int32_t row)
{
    for (int32_t x = NextSet(active_, 0); x >= 0 && runs_.size() <= budget_;) {
        const int32_t end = NextClear(active_, x);
        runs_.emplace_back(minX_ + x, row, end - x, 1);
        x = size_t(end) / kWordBits < active_.size() ? NextSet(active_, end) : -1;
    }
}
