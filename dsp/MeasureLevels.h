// The two state levels of a record by the histogram method: the mode of each half of a
// histogram of the samples between their extremes, as the mean of the samples in its
// bin; the extremes themselves when either half has no mode that stands out (a triangle,
// a ramp). Two modes stand for two states only when the histogram dips between them:
// noise about one level has both modes beside the top of its one hump.
//
// May include: the standard library.
#pragma once

#include <span>

enum class TScanPath;

struct TLevels {
    double Low, High;
    bool Apart = true;  // false: the record holds one state, so it has no transitions
};

// lo < hi: the extremes of the finite samples of x; other samples are skipped. Every path
// gives the scalar one's result to the bit.
TLevels StateLevels(TScanPath path, std::span<const float> x, double lo, double hi);
