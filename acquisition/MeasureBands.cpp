#include "acquisition/MeasureBands.h"

#include <cmath>
#include <limits>

#include "wavelib/ColumnScan.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define W5_X86 1
#endif

static_assert(kMeasureBlock == 64, "a block's changes are one 64-bit mask");

namespace {

using Levels = std::array<float, kBandLevels>;

float SmallestFloatAtLeast(double l)
{
    float f = static_cast<float>(l);
    if (double(f) < l) f = std::nextafter(f, std::numeric_limits<float>::infinity());
    return f;
}

// Bit i of the result: x[i] against the level, x[-1] against it in `before`.
uint64_t Flips(uint64_t above, bool before) { return above ^ (above << 1 | uint64_t(before)); }

uint64_t ChangesScalar(const float* x, float before, const Levels& at)
{
    uint64_t changes = 0;
    for (float l : at) {
        uint64_t above = 0;
        for (int i = 0; i < kMeasureBlock; ++i) above |= uint64_t(x[i] >= l) << i;
        changes |= Flips(above, before >= l);
    }
    return changes;
}

#if W5_X86
uint64_t ChangesSse2(const float* x, float before, const Levels& at)
{
    uint64_t above[kBandLevels] = {};
    __m128 level[kBandLevels];
    for (int k = 0; k < kBandLevels; ++k) level[k] = _mm_set1_ps(at[size_t(k)]);
    for (int i = 0; i < kMeasureBlock; i += 4) {
        const __m128 v = _mm_loadu_ps(x + i);
        for (int k = 0; k < kBandLevels; ++k)
            above[k] |= uint64_t(_mm_movemask_ps(_mm_cmpge_ps(v, level[k]))) << i;
    }
    uint64_t changes = 0;
    for (int k = 0; k < kBandLevels; ++k) changes |= Flips(above[k], before >= at[size_t(k)]);
    return changes;
}

__attribute__((target("avx2"))) uint64_t ChangesAvx2(const float* x, float before, const Levels& at)
{
    uint64_t above[kBandLevels] = {};
    __m256 level[kBandLevels];
    for (int k = 0; k < kBandLevels; ++k) level[k] = _mm256_set1_ps(at[size_t(k)]);
    for (int i = 0; i < kMeasureBlock; i += 8) {
        const __m256 v = _mm256_loadu_ps(x + i);
        for (int k = 0; k < kBandLevels; ++k)
            above[k] |= uint64_t(_mm256_movemask_ps(_mm256_cmp_ps(v, level[k], _CMP_GE_OQ))) << i;
    }
    uint64_t changes = 0;
    for (int k = 0; k < kBandLevels; ++k) changes |= Flips(above[k], before >= at[size_t(k)]);
    return changes;
}
#endif

} // namespace

TBands::TBands(TScanPath path, std::span<const double, kBandLevels> levels) : changes_(ChangesScalar)
{
#if W5_X86
    if (path == TScanPath::Avx2 && ScanPathAvailable(TScanPath::Avx2))
        changes_ = ChangesAvx2;
    else if (path != TScanPath::Scalar)
        changes_ = ChangesSse2;
#endif
    for (int k = 0; k < kBandLevels; ++k) at_[size_t(k)] = SmallestFloatAtLeast(levels[size_t(k)]);
    const float inf = std::numeric_limits<float>::infinity();
    for (size_t b = 0; b <= size_t(kBandLevels); ++b) {
        below_[b] = b == 0 ? -inf : at_[b - 1];
        above_[b] = b == size_t(kBandLevels) ? inf : at_[b];
    }
}

int TBands::Band(float v) const
{
    int band = 0;
    for (float l : at_) band += v >= l ? 1 : 0;
    return band;
}

uint64_t TBands::Changes(const float* block, float before) const
{
    return changes_(block, before, at_);
}
