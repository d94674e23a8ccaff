// In a record of finite samples, the next or the last sample on one side of a level,
// found from the blocks' extremes: a block that holds no such sample is passed over with
// one comparison, and the one that does is read in one load. A search for a record's
// transitions can then leap from one event to the next instead of looking at every
// crossing that noise makes on the way.
//
// May include: the standard library, dsp/MeasureBlocks.h, dsp/MeasureBands.h.
#pragma once

#include <algorithm>
#include <cstdint>
#include <span>
#include <vector>

#include "dsp/MeasureBands.h"
#include "dsp/MeasureBlocks.h"

// TBlock: one of the block forms of dsp/MeasureBands.h. Indices are those of the record;
// every sample is finite, and `blocks` are the record's (full blocks, then a part block).
template <class TBlock>
class TSides {
public:
    TSides(std::span<const float> x, const std::vector<TBlockStats>& blocks)
        : x_(x.data()), n_(int64_t(x.size())), full_(x.size() / kMeasureBlock), blocks_(blocks.data())
    {
    }

    // The first i in [from, end) with x[i] below `at` (Below) or at or above it, or end.
    template <bool Below>
    [[gnu::always_inline]] int64_t Next(float at, int64_t from, int64_t end) const
    {
        if (from >= end) return end;
        size_t b = size_t(from) / kMeasureBlock;
        const size_t last = size_t(end - 1) / kMeasureBlock;
        // The block's extremes first, here and in Last: what is looked for mostly lies some
        // blocks away, and they spare the wait on a load and compare of the block's samples.
        uint64_t m = Holds<Below>(blocks_[b], at) ? Bits<Below>(b, at) & (~uint64_t(0) << (from % kMeasureBlock)) : 0;
        while (m == 0) {
            do {
                if (b == last) return end;
                ++b;
            } while (!Holds<Below>(blocks_[b], at));
            m = Bits<Below>(b, at);
        }
        return std::min(end, int64_t(b * kMeasureBlock) + __builtin_ctzll(m));
    }

    // The last j in [limit, before) with x[j] below `at` (Below) or at or above it, or -1.
    template <bool Below>
    [[gnu::always_inline]] int64_t Last(float at, int64_t before, int64_t limit) const
    {
        limit = std::max<int64_t>(limit, 0);
        if (before <= limit) return -1;
        size_t b = size_t(before - 1) / kMeasureBlock;
        const size_t first = size_t(limit) / kMeasureBlock;
        uint64_t m = Holds<Below>(blocks_[b], at)
                         ? Bits<Below>(b, at) & (~uint64_t(0) >> (kMeasureBlock - 1 - (before - 1) % kMeasureBlock))
                         : 0;
        while (m == 0) {
            do {
                if (b == first) return -1;
                --b;
            } while (!Holds<Below>(blocks_[b], at));
            m = Bits<Below>(b, at);
        }
        const int64_t j = int64_t(b * kMeasureBlock) + 63 - __builtin_clzll(m);
        return j >= limit ? j : -1;
    }

private:
    template <bool Below>
    static bool Holds(const TBlockStats& s, float at)
    {
        return Below ? s.Lo < at : s.Hi >= at;
    }

    // Bit i set when sample i of block b lies on the side wanted.
    template <bool Below>
    [[gnu::always_inline]] uint64_t Bits(size_t b, float at) const
    {
        const float* d = x_ + b * kMeasureBlock;
        if (b < full_) {
            const uint64_t above = TBlock::Load(d).AtOrAbove(at);
            return Below ? ~above : above;
        }
        uint64_t bits = 0;
        for (int64_t i = 0; i < n_ - int64_t(b * kMeasureBlock); ++i)
            bits |= uint64_t(Below ? d[i] < at : d[i] >= at) << i;
        return bits;
    }

    const float* x_;
    int64_t n_;
    size_t full_;
    const TBlockStats* blocks_;
};
