/*
 * Condenses a record into one summary per 64 samples and answers sums over a range from these.
 * ScanBlocks runs a vector loop over the whole blocks and a plain loop over the remainder;
 * SumRange adds up stored blocks and reads samples at the ragged ends of the range. The blocks
 * given to SumRange must come from the same samples, as it finds them by position. NaN and
 * infinite samples are left out throughout.
 */
#include "acquisition/MeasureBlocks.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();

// Four lanes in one SSE2 register (the x86-64 baseline); the compiler's vector types keep
// the loop free of intrinsics and of any reassociation of float sums.
typedef float Lanes __attribute__((vector_size(16)));
typedef int Mask __attribute__((vector_size(16)));
constexpr int kWidth = 4;
constexpr int kRegisters = 4;  // independent accumulators per quantity

Lanes Load(const float* p)
{
    Lanes v;
    // The copy puts no alignment demand on the record.
    std::memcpy(&v, p, sizeof v);
    return v;
}

TBlockStats FullBlock(const float* x)
{
    const Lanes inf = {kInf, kInf, kInf, kInf}, zero = {0, 0, 0, 0}, one = {1, 1, 1, 1};
    Lanes lo[kRegisters], hi[kRegisters], n[kRegisters], s[kRegisters], q[kRegisters];
    for (int r = 0; r < kRegisters; ++r) {
        lo[r] = inf;
        hi[r] = -inf;
        n[r] = s[r] = q[r] = zero;
    }
    for (int i = 0; i < kMeasureBlock; i += kWidth * kRegisters) {
        for (int r = 0; r < kRegisters; ++r) {
            const Lanes v = Load(x + i + r * kWidth);
            const Mask ok = (v - v) == zero;  // false for NaN and ±inf
            // A sample that is not finite turns into 0 for the sums, +inf for the minimum and -inf
            // for the maximum, values that change none of them, so the loop needs no branch.
            const Lanes w = ok ? v : zero;
            const Lanes vl = ok ? v : inf;
            const Lanes vh = ok ? v : -inf;
            lo[r] = vl < lo[r] ? vl : lo[r];
            hi[r] = vh > hi[r] ? vh : hi[r];
            n[r] += ok ? one : zero;
            // Each lane adds up 4 of the 64 samples in float; the lanes are joined in double
            // below.
            s[r] += w;
            q[r] += w * w;
        }
    }
    TBlockStats b{kInf, -kInf, 0, 0, 0};
    for (int r = 0; r < kRegisters; ++r)
        for (int j = 0; j < kWidth; ++j) {
            b.Lo = std::min(b.Lo, lo[r][j]);
            b.Hi = std::max(b.Hi, hi[r][j]);
            b.Finite += n[r][j];
            b.Sum += s[r][j];
            b.SumSq += q[r][j];
        }
    return b;
}

TBlockStats PartBlock(const float* x, size_t count)
{
    TBlockStats b{kInf, -kInf, 0, 0, 0};
    for (size_t i = 0; i < count; ++i) {
        const float v = x[i];
        if (!IsFinite(v)) continue;
        b.Lo = std::min(b.Lo, v);
        b.Hi = std::max(b.Hi, v);
        b.Finite += 1;
        b.Sum += v;
        b.SumSq += double(v) * v;
    }
    return b;
}

void AddSamples(std::span<const float> x, size_t begin, size_t end, TSums& t)
{
    for (size_t i = begin; i < end; ++i) {
        const float v = x[i];
        if (!IsFinite(v)) continue;
        t.Count += 1;
        t.Sum += v;
        t.SumSq += double(v) * v;
    }
}

} // namespace

std::vector<TBlockStats> ScanBlocks(std::span<const float> x)
{
    const size_t full = x.size() / kMeasureBlock;
    std::vector<TBlockStats> blocks;
    blocks.reserve(full + 1);
    for (size_t b = 0; b < full; ++b) blocks.push_back(FullBlock(x.data() + b * kMeasureBlock));
    // 130 samples give two full blocks and one of 2 samples, whose Finite stays below 64.
    if (x.size() % kMeasureBlock)
        blocks.push_back(PartBlock(x.data() + full * kMeasureBlock, x.size() % kMeasureBlock));
    return blocks;
}

TSums SumRange(std::span<const float> x, const std::vector<TBlockStats>& blocks, size_t begin,
               size_t end)
{
    TSums t;
    end = std::min(end, x.size());
    if (begin >= end) return t;
    // Rounds begin up and end down to block borders: 10 to 200 takes blocks 1 and 2 whole and adds
    // samples 10 to 63 and 192 to 199 singly.
    const size_t firstFull = (begin + kMeasureBlock - 1) / kMeasureBlock;
    const size_t lastFull = end / kMeasureBlock;  // one past
    // No whole block fits. For 70 to 100 firstFull is 2 and lastFull 1, and the steps below would
    // read up to sample 127 and count some samples twice.
    if (firstFull >= lastFull) {
        AddSamples(x, begin, end, t);
        return t;
    }
    AddSamples(x, begin, firstFull * kMeasureBlock, t);
    for (size_t b = firstFull; b < lastFull; ++b) {
        t.Count += blocks[b].Finite;
        t.Sum += blocks[b].Sum;
        t.SumSq += blocks[b].SumSq;
    }
    AddSamples(x, lastFull * kMeasureBlock, end, t);
    return t;
}
