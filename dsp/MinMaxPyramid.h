// Min/max summaries of a long record, so that a pixel column covering millions of
// samples costs a few cache lines of summary instead of a scan.
//
// Level 0 holds the smallest and largest sample of each whole block of kBaseBlock
// samples, each further level those of kFanOut blocks of the level below; a partial block
// at the end is left to the scan. A range's answer is exactly the scan's: the samples
// outside whole blocks are scanned, the rest is read from the coarsest levels that fit,
// and NaN is skipped on both (an all-NaN block holds +inf / -inf).
//
// Why the layout is what it is: in a full view of a record far larger than the cache,
// each column boundary lies in a part of the record and of every level that nothing has
// read yet, so the draw costs a wait on memory per cache line it touches there, and
// beyond that the arithmetic of every level it climbs. Each level is therefore one array
// of (smallest, largest) pairs, starting on a cache line, kFanOut pairs to a line (the
// children of one block), and beside it, per block, the extremes from the first of its
// siblings up to it and from it to the last: the part of a line a column's end takes at a
// level is one of those, so it costs one read and no comparison of single pairs (the
// comparisons of single pairs, scattered and mispredicted, had come to cost more than
// the waits). Only the coarsest level a column reaches may need a part in the middle of
// a line, read from the pairs. Per boundary that is the raw block round it plus about
// one line per level below the column's coarsest. The summaries take 3/28 of the
// record's memory. Levels of 2 MiB and more are offered large pages: a boundary's line
// on each of them lies in a page of its own, whose translation would otherwise be
// looked up again at every boundary (9 % of a full view of 100 M samples at 2x). The
// samples themselves gain nothing measurable from large pages: only a few lines are read
// at each boundary, and the live records are scanned in streams.
//
// The engine's trace drawing and CalcMinMax use it for records longer than
// kPyramidMinCount.
//
// May include: the standard library, dsp/.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>
#include <vector>

#include "dsp/PageAdvice.h"

class TMinMaxPyramid {
public:
    static constexpr int64_t kBaseBlock = 64;  // kScanBlock of the block scan
    static constexpr int64_t kFanOut = 8;      // blocks of a level per block of the next
    static constexpr size_t kLineBytes = 64;

    // Summarises data[0 .. n-1]; the data must stay as it is while the summary is used.
    void Build(const float* data, int64_t n);
    void Clear();
    int64_t Count() const { return count_; }
    int Levels() const { return int(levels_.size()); }
    // Smallest and largest of data[begin .. end-1] (the data given to Build), as
    // ColumnMinMax gives them. `pyramid` may be null: the samples are scanned.
    static void RangeOf(const TMinMaxPyramid* pyramid, const float* data, int64_t begin,
                        int64_t end, float& lo, float& hi);
    void Range(const float* data, int64_t begin, int64_t end, float& lo, float& hi) const;

private:
    // Lines for the levels; a level of a long record (12 MB for 100 M samples) starts on
    // a large page and is offered large pages.
    template <class T>
    struct LineAllocator {
        using value_type = T;
        LineAllocator() = default;
        template <class U>
        LineAllocator(const LineAllocator<U>&) {}
        static size_t AlignFor(size_t n)
        {
            return n * sizeof(T) >= kLargePageBytes ? kLargePageBytes : kLineBytes;
        }
        T* allocate(size_t n)
        {
            void* p = ::operator new(n * sizeof(T), std::align_val_t(AlignFor(n)));
            OfferLargePages(p, n * sizeof(T));
            return static_cast<T*>(p);
        }
        void deallocate(T* p, size_t n) { ::operator delete(p, std::align_val_t(AlignFor(n))); }
        bool operator==(const LineAllocator&) const = default;
    };
    using Floats = std::vector<float, LineAllocator<float>>;
    // pairs[2 * b] the smallest, pairs[2 * b + 1] the largest of block b < size; the pairs
    // run on to a whole line, so a read of the last line never leaves them. ends[4 * b ..]:
    // the smallest and largest of the blocks from the first of b's line up to b, then of
    // those from b to the last of its line (or of the level).
    struct Level {
        Floats pairs, ends;
        int64_t size = 0;
        int64_t Size() const { return size; }
        void Resize(int64_t blocks);
        void FindEnds();
    };
    static_assert(kFanOut * 2 * sizeof(float) == kLineBytes, "a block's children fill one line");

    void BuildLevel(const Level& below, Level& next);
    // Blocks first .. last-1 of a level into the running extremes of `acc`.
    template <class Acc>
    void Take(const Level& level, int64_t first, int64_t last, Acc& acc) const;
    template <class Acc>
    void RangeWith(const float* data, int64_t begin, int64_t end, float& lo, float& hi) const;

    std::vector<Level> levels_;
    int64_t count_ = 0;
};

// Records at least this long get a summary when a column covers several blocks.
inline constexpr int64_t kPyramidMinCount = 65536;
