// The one pass over a record that the measurements need: per block of samples the
// extremes, the count, sum and sum of squares of the finite samples. Later steps read
// the blocks instead of the samples wherever they can.
//
// May include: the standard library.
#pragma once

#include <span>
#include <vector>

inline constexpr int kMeasureBlock = 64;

struct TBlockStats {
    float Lo, Hi;        // extremes of the finite samples; +inf/-inf when there are none
    float Finite;        // count of finite samples
    double Sum, SumSq;
};

std::vector<TBlockStats> ScanBlocks(std::span<const float> x);

inline bool IsFinite(float v) { return v - v == 0.0f; }

// Count, sum and sum of squares of the finite samples in [begin, end).
struct TSums {
    double Count = 0, Sum = 0, SumSq = 0;
};
TSums SumRange(std::span<const float> x, const std::vector<TBlockStats>& blocks, size_t begin,
               size_t end);
