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
// read yet, so the draw costs one wait on memory per cache line it touches there, and
// nothing else counts. Each level is therefore one array of (smallest, largest) pairs,
// starting on a cache line, and kFanOut pairs fill one line: the children of one block,
// which are all a boundary reads of a level for both columns beside it, are one line.
// Per boundary that is the raw block round it plus one line per level below the
// column's coarsest (separate min and max arrays halving at each level would cost two
// lines a level on three times as many levels). The summaries take 1/28 of the record's
// memory.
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
    // Asks for the lines that a range beginning or ending at sample k reads round k. A
    // caller walking columns wider than kPrefetchSpan asks a few columns ahead, so that
    // those reads are on the way whatever the columns between do; in narrower columns
    // the boundaries are near each other and the processor's own prefetch serves.
    static constexpr int64_t kPrefetchSpan = kBaseBlock * kFanOut * kFanOut;
    void Prefetch(const float* data, int64_t k) const;

private:
    template <class T>
    struct LineAllocator {
        using value_type = T;
        LineAllocator() = default;
        template <class U>
        LineAllocator(const LineAllocator<U>&) {}
        T* allocate(size_t n)
        {
            return static_cast<T*>(::operator new(n * sizeof(T), std::align_val_t(kLineBytes)));
        }
        void deallocate(T* p, size_t) { ::operator delete(p, std::align_val_t(kLineBytes)); }
        bool operator==(const LineAllocator&) const = default;
    };
    // pairs[2 * b] the smallest, pairs[2 * b + 1] the largest of block b.
    struct Level {
        std::vector<float, LineAllocator<float>> pairs;
        int64_t Size() const { return int64_t(pairs.size() / 2); }
    };
    static_assert(kFanOut * 2 * sizeof(float) == kLineBytes, "a block's children fill one line");

    void BuildLevel(const Level& below, Level& next);
    void Take(int level, int64_t first, int64_t last, float& lo, float& hi) const;

    std::vector<Level> levels_;
    int64_t count_ = 0;
};

// Records at least this long get a summary when a column covers several blocks.
inline constexpr int64_t kPyramidMinCount = 65536;
