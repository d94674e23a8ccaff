#include "dsp/MeasureBands.h"

#include <cmath>
#include <limits>

#include "dsp/ColumnScan.h"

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

uint64_t AboveScalar(const float* x, float level)
{
    uint64_t above = 0;
    for (int i = 0; i < kMeasureBlock; ++i) above |= uint64_t(x[i] >= level) << i;
    return above;
}

#if W5_X86
uint64_t AboveSse2(const float* x, float level)
{
    const __m128 l = _mm_set1_ps(level);
    uint64_t above = 0;
    for (int i = 0; i < kMeasureBlock; i += 4)
        above |= uint64_t(_mm_movemask_ps(_mm_cmpge_ps(_mm_loadu_ps(x + i), l))) << i;
    return above;
}

__attribute__((target("avx2"))) uint64_t AboveAvx2(const float* x, float level)
{
    const __m256 l = _mm256_set1_ps(level);
    uint64_t above = 0;
    for (int i = 0; i < kMeasureBlock; i += 8)
        above |= uint64_t(_mm256_movemask_ps(_mm256_cmp_ps(_mm256_loadu_ps(x + i), l, _CMP_GE_OQ))) << i;
    return above;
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
    for (size_t b = 0; b <= size_t(kBandLevels); ++b) {
        below_[b] = b == 0 ? -inf : at_[b - 1];
        above_[b] = b == size_t(kBandLevels) ? inf : at_[b];
    }
}




