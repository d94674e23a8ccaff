// The one pass over a record that the measurements need: per block of samples the
// extremes, the count, sum and sum of squares of the finite samples, and every
// stride-th sample for the level histogram, taken while the block is in the cache.
// Later steps read the blocks instead of the samples wherever they can.
//
// Every path (dsp/ColumnScan.h) gives the same blocks: a sum is that of sixteen
// float lanes (lane k adds the samples k, k + 16, ... of the block, the unused ones as
// zero) added in double in lane order, whatever the width of the registers.
//
// May include: the standard library.
#pragma once

#include <span>
#include <vector>

enum class TScanPath;

inline constexpr int kMeasureBlock = 64;

struct TBlockStats {
    float Lo, Hi;        // extremes of the finite samples; +inf/-inf when there are none
    float Finite;        // count of finite samples
    float Last;          // the block's last sample, finite or not
    double Sum, SumSq;
};

// With stride > 1, `sampled` receives x[0], x[stride], x[2 * stride], ...
std::vector<TBlockStats> ScanBlocks(TScanPath path, std::span<const float> x, size_t stride,
                                    std::vector<float>& sampled);

inline bool IsFinite(float v) { return v - v == 0.0f; }

// Count, sum and sum of squares of the finite samples in [begin, end).
struct TSums {
    double Count = 0, Sum = 0, SumSq = 0;
};
TSums SumRange(std::span<const float> x, const std::vector<TBlockStats>& blocks, size_t begin,
               size_t end);
