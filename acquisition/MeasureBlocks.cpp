#include "acquisition/MeasureBlocks.h"

#include <algorithm>
#include <limits>

namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr int kLanes = 16;  // independent accumulators, so that the loop vectorises

// Lane-wise accumulation over a whole block; written so that the compiler keeps every
// lane in a vector register (no reassociation of float sums is needed).
TBlockStats FullBlock(const float* x)
{
    float lo[kLanes], hi[kLanes], n[kLanes], s[kLanes], q[kLanes];
    for (int j = 0; j < kLanes; ++j) {
        lo[j] = kInf;
        hi[j] = -kInf;
        n[j] = s[j] = q[j] = 0;
    }
    for (int i = 0; i < kMeasureBlock; i += kLanes) {
        for (int j = 0; j < kLanes; ++j) {
            const float v = x[i + j];
            const bool ok = IsFinite(v);
            const float w = ok ? v : 0.0f;
            const float vl = ok ? v : kInf;
            const float vh = ok ? v : -kInf;
            lo[j] = vl < lo[j] ? vl : lo[j];
            hi[j] = vh > hi[j] ? vh : hi[j];
            n[j] += ok ? 1.0f : 0.0f;
            s[j] += w;
            q[j] += w * w;
        }
    }
    TBlockStats b{kInf, -kInf, 0, 0, 0};
    for (int j = 0; j < kLanes; ++j) {
        b.Lo = std::min(b.Lo, lo[j]);
        b.Hi = std::max(b.Hi, hi[j]);
        b.Finite += n[j];
        b.Sum += s[j];
        b.SumSq += q[j];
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
    const size_t firstFull = (begin + kMeasureBlock - 1) / kMeasureBlock;
    const size_t lastFull = end / kMeasureBlock;  // one past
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
