// Transitions of a two-level record: mid-reference crossings with hysteresis, and the
// 10 % and 90 % reference crossings around each of them, interpolated between samples.
// Times are in samples from the start of the record.
//
// May include: the standard library, dsp/MeasureBlocks.h.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "dsp/MeasureBlocks.h"

struct TEdges {
    double First = 0, Last = 0;  // mid-reference crossings of the first and the last
    int64_t Count = 0;
};

struct TCrossings {
    TEdges Rising, Falling;
    double WidthSum = 0;  // rising to the next falling crossing
    int64_t Widths = 0;
    double RiseSum = 0;   // 10 % to 90 %
    int64_t Rises = 0;
    double FallSum = 0;   // 90 % to 10 %
    int64_t Falls = 0;
};

// A transition counts once the record has passed from below mid − amplitude/10 to above
// mid + amplitude/10 (or back), so that noise about the mid level is no transition; one
// that starts before the record does not count. Every path gives the result of looking
// at each finite sample in turn; the vector ones look only at the samples that enter
// another band between two reference levels, and in a record whose samples are all
// finite (`finite`), only at those that change the state and the crossings they time.
TCrossings FindCrossings(TScanPath path, std::span<const float> x, const std::vector<TBlockStats>& blocks,
                         bool finite, double low, double high);
