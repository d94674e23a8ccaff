/*
 * Sorts samples into the bands between a fixed set of levels, 64 at a time, so that a scan can
 * pass over samples that stay in one band. The constructor rounds the levels to floats and picks
 * the scalar, SSE2 or AVX2 routine; Above then runs it to get one 64-bit mask per level. The
 * routines must give identical masks.
 */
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

using Masks = std::array<uint64_t, kBandLevels>;

void AboveScalar(const float* x, const Levels& at, Masks& above)
{
    for (size_t k = 0; k < at.size(); ++k) {
        above[k] = 0;
        for (int i = 0; i < kMeasureBlock; ++i) above[k] |= uint64_t(x[i] >= at[k]) << i;
    }
}

#if W5_X86
void AboveSse2(const float* x, const Levels& at, Masks& above)
{
    __m128 level[kBandLevels];
    for (int k = 0; k < kBandLevels; ++k) level[k] = _mm_set1_ps(at[size_t(k)]);
    above = {};
    for (int i = 0; i < kMeasureBlock; i += 4) {
        const __m128 v = _mm_loadu_ps(x + i);
        // Widened before the shift, as i runs to 60, too far for the int that movemask returns. A
        // NaN compares false and leaves its bit 0.
        for (int k = 0; k < kBandLevels; ++k)
            above[size_t(k)] |= uint64_t(_mm_movemask_ps(_mm_cmpge_ps(v, level[k]))) << i;
    }
}

// The attribute compiles this for AVX2 whatever the build's baseline, so the constructor picks it
// only after ScanPathAvailable agrees.
__attribute__((target("avx2"))) void AboveAvx2(const float* x, const Levels& at, Masks& above)
{
    __m256 level[kBandLevels];
    for (int k = 0; k < kBandLevels; ++k) level[k] = _mm256_set1_ps(at[size_t(k)]);
    above = {};
    for (int i = 0; i < kMeasureBlock; i += 8) {
        const __m256 v = _mm256_loadu_ps(x + i);
        for (int k = 0; k < kBandLevels; ++k)
            above[size_t(k)] |= uint64_t(_mm256_movemask_ps(_mm256_cmp_ps(v, level[k], _CMP_GE_OQ))) << i;
    }
}
#endif

} // namespace

TBands::TBands(TScanPath path, std::span<const double, kBandLevels> levels) : above_fn_(AboveScalar)
{
#if W5_X86
    if (path == TScanPath::Avx2 && ScanPathAvailable(TScanPath::Avx2))
        above_fn_ = AboveAvx2;
    else if (path != TScanPath::Scalar)
        above_fn_ = AboveSse2;
#endif
    for (int k = 0; k < kBandLevels; ++k) at_[size_t(k)] = SmallestFloatAtLeast(levels[size_t(k)]);
    const float inf = std::numeric_limits<float>::infinity();
    // Band b runs from below_[b] up to, but not including, above_[b]; the outermost two are open
    // to infinity.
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

std::array<uint64_t, kBandLevels> TBands::Above(const float* block) const
{
    std::array<uint64_t, kBandLevels> above;
    above_fn_(block, at_, above);
    return above;
}
