// Min/max summaries of a long record at power-of-two block sizes, so that a pixel column
// covering millions of samples costs a few dozen summary reads instead of a scan.
//
// Level 0 holds the smallest and largest sample of each whole block of kBaseBlock
// samples, each further level those of two blocks of the level below; a partial block
// at the end is left to the scan. The summaries take 1/16 of the record's memory. A
// range's answer is exactly the scan's: the samples outside whole blocks are scanned,
// the rest is read from the coarsest levels that fit, and NaN is skipped on both.
//
// Engine-internal: the trace drawing and CalcMinMax use it for records longer than
// kPyramidMinCount.
#pragma once

#include <cstdint>
#include <vector>

class TMinMaxPyramid {
public:
    static constexpr int64_t kBaseBlock = 64;  // kScanBlock of the block scan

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
    struct Level {
        std::vector<float> lo, hi;
    };
    void Take(int level, int64_t first, int64_t last, float& lo, float& hi) const;

    std::vector<Level> levels_;
    int64_t count_ = 0;
};

// Records at least this long get a summary when a column covers several blocks.
inline constexpr int64_t kPyramidMinCount = 65536;

#include <unordered_map>

#include "wavelib/Engine.h"

// The engine's summaries, one per long record, rebuilt on the first read after the
// record's samples, length or generation changed.
//
// A summary costs about two scans to build, so it is built when the same samples are
// read a second time (a redraw, a zoom, a scroll of a loaded record): a live trace,
// whose samples change before every draw, is scanned and never summarised.
struct TWaveData::Summaries {
    struct Stamp {
        const float* data = nullptr;
        int64_t count = -1;
        uint64_t generation = 0;
        bool operator==(const Stamp&) const = default;
    };
    struct Entry {
        Stamp seen;      // the samples of the last read
        Stamp built;     // the samples the pyramid summarises
        TMinMaxPyramid pyramid;
    };
    std::unordered_map<const TSignal*, Entry> entries;
    // The summary to read for one draw or statistic of sig; null: scan the samples.
    const TMinMaxPyramid* For(const TSignal& sig);
};
