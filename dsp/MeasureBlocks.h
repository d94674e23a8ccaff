// The one pass over a record that the measurements need: per block of samples the
// extremes and the count of the finite samples, per group of blocks their sum and sum of
// squares, and every stride-th sample for the level histogram, taken while the samples
// are in the cache. Later steps read the blocks instead of the samples wherever they can.
//
// Every path (dsp/ColumnScan.h) gives the same scan: a group's sum is that of sixteen
// float lanes (lane k adds the samples k, k + 16, ... of the group, the unused ones as
// zero) added in double in one fixed order, whatever the width of the registers. A block's
// sums would cost more to add up than its samples cost to read; a group's do not.
//
// May include: the standard library.
#pragma once

#include <span>
#include <vector>

enum class TScanPath;

inline constexpr int kMeasureBlock = 64;
inline constexpr int kSumBlocks = 16;  // full blocks in a group; the last group may hold fewer

struct TBlockStats {
    float Lo, Hi;        // extremes of the finite samples; +inf/-inf when there are none
    float Finite;        // count of finite samples
    float Last;          // the block's last sample, finite or not
};

struct TGroupSums {
    double Sum, SumSq, Count;  // of the finite samples of the group's full blocks
};

// What the pass leaves; kept by the caller from record to record, so that a pass
// allocates nothing once it has seen a record as long.
struct TBlockScan {
    std::vector<TBlockStats> Blocks;  // the full blocks, then a part block if any
    std::vector<TGroupSums> Groups;
    std::vector<float> Sampled;       // with stride > 1: x[0], x[stride], x[2 * stride], ...
    float Lo = 0, Hi = 0;             // extremes of the finite samples of the record
    double Finite = 0;                // their count
};

void ScanBlocks(TScanPath path, std::span<const float> x, size_t stride, TBlockScan& scan);

inline bool IsFinite(float v) { return v - v == 0.0f; }

// Count, sum and sum of squares of the finite samples in [begin, end).
struct TSums {
    double Count = 0, Sum = 0, SumSq = 0;
};
TSums SumRange(std::span<const float> x, const TBlockScan& scan, size_t begin, size_t end);
