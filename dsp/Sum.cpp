#include "dsp/Sum.h"

#include <algorithm>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define W5_X86 1
#endif

namespace {

constexpr int kLanes = 32;

// Lane j holds the samples j, j + 32, j + 64, ... of the whole steps; the fold and the
// tail are shared by every path, so the paths differ only in how they fill the lanes.
double Fold(const float* lanes, const float* data, int64_t i, int64_t n)
{
    double sum = 0;
    for (int j = 0; j < kLanes; ++j) sum += lanes[j];
    for (; i < n; ++i) sum += data[i];
    return sum;
}

// Kept scalar: without this the compiler would turn the lanes into the vector code below.
__attribute__((optimize("no-tree-vectorize", "no-tree-slp-vectorize")))
double SumScalar(const float* data, int64_t n)
{
    float lanes[kLanes] = {};
    int64_t i = 0;
    for (; i + kLanes <= n; i += kLanes)
        for (int j = 0; j < kLanes; ++j) lanes[j] += data[i + j];
    return Fold(lanes, data, i, n);
}

#if W5_X86
double SumSse2(const float* data, int64_t n)
{
    __m128 a[8];
    for (__m128& v : a) v = _mm_setzero_ps();
    int64_t i = 0;
    for (; i + kLanes <= n; i += kLanes)
        for (int r = 0; r < 8; ++r) a[r] = _mm_add_ps(a[r], _mm_loadu_ps(data + i + 4 * r));
    alignas(16) float lanes[kLanes];
    for (int r = 0; r < 8; ++r) _mm_store_ps(lanes + 4 * r, a[r]);
    return Fold(lanes, data, i, n);
}

__attribute__((target("avx2"))) double SumAvx2(const float* data, int64_t n)
{
    __m256 a0 = _mm256_setzero_ps(), a1 = a0, a2 = a0, a3 = a0;
    int64_t i = 0;
    for (; i + kLanes <= n; i += kLanes) {
        a0 = _mm256_add_ps(a0, _mm256_loadu_ps(data + i));
        a1 = _mm256_add_ps(a1, _mm256_loadu_ps(data + i + 8));
        a2 = _mm256_add_ps(a2, _mm256_loadu_ps(data + i + 16));
        a3 = _mm256_add_ps(a3, _mm256_loadu_ps(data + i + 24));
    }
    alignas(32) float lanes[kLanes];
    _mm256_store_ps(lanes, a0);
    _mm256_store_ps(lanes + 8, a1);
    _mm256_store_ps(lanes + 16, a2);
    _mm256_store_ps(lanes + 24, a3);
    return Fold(lanes, data, i, n);
}
#endif

using SumFn = double (*)(const float*, int64_t);

SumFn PathFunction(TScanPath path)
{
#if W5_X86
    if (path == TScanPath::Avx2 && __builtin_cpu_supports("avx2")) return SumAvx2;
    if (path != TScanPath::Scalar) return SumSse2;
#endif
    (void)path;
    return SumScalar;
}

} // namespace

double LaneSumOn(TScanPath path, const float* data, int64_t n)
{
    return PathFunction(path)(data, std::max<int64_t>(n, 0));
}

double LaneSum(const float* data, int64_t n)
{
    static const SumFn sum = PathFunction(ActiveScanPath());
    return sum(data, std::max<int64_t>(n, 0));
}
