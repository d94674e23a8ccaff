#include "dsp/MeasureLevels.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include "dsp/ColumnScan.h"
#include "dsp/MeasureBlocks.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define W5_X86 1
#endif

namespace {

constexpr int kBins = 128;           // half per state
constexpr int kSkipped = kBins;      // the bin of a sample that is not finite
constexpr double kModeOverMean = 2;  // a state's mode stands out this much
constexpr int kSmooth = 2;           // bins either side that the trough test sums over
constexpr double kTroughShare = 0.7; // the dip between two states, of the lower mode
constexpr double kScatter = 2;       // ... and deeper than this many times its counts' scatter
constexpr double kApartShare = 0.3;  // two states lie this share of peak-to-peak apart

struct Scale {
    double Lo, PerUnit;
};

int Bin(float v, const Scale& s)
{
    return std::clamp(static_cast<int>((v - s.Lo) * s.PerUnit), 0, kBins - 1);
}

// The bin that stands out as the mode of bins [from, to), or -1.
template <class Count>
int Mode(const Count& count, int from, int to)
{
    const auto top = std::max_element(count.begin() + from, count.begin() + to);
    double total = 0;
    for (int k = from; k < to; ++k) total += double(count[size_t(k)]);
    if (total == 0 || double(*top) <= kModeOverMean * total / double(to - from)) return -1;
    return int(top - count.begin());
}

// Bins k − kSmooth … k + kSmooth of the histogram, summed.
template <class Count>
double Around(const Count& count, int k)
{
    double sum = 0;
    for (int j = std::max(0, k - kSmooth); j <= std::min(kBins - 1, k + kSmooth); ++j) sum += double(count[size_t(j)]);
    return sum;
}

// The modes `low` and `high` are two states when they lie apart by a fair share of the
// extremes' span and the histogram between them falls well below the lower of the two:
// in sums over a few bins, and by more than the scatter of such sums (a count n scatters
// by about √n), so that a sparse histogram of noise makes no dip.
template <class Count>
bool StatesApart(const Count& count, int low, int high)
{
    if (double(high - low) < kApartShare * kBins) return false;
    const double lower = std::min(Around(count, low), Around(count, high));
    double dip = lower;
    for (int k = low + 1; k < high; ++k) dip = std::min(dip, Around(count, k));
    return dip <= kTroughShare * lower && lower - dip >= kScatter * std::sqrt(lower);
}

// The levels from the histogram; sums(low, high) gives the sums of the samples in the
// two modal bins.
template <class Count, class Sums>
TLevels FromModes(const Count& count, double lo, double hi, const Sums& sums)
{
    const int low = Mode(count, 0, kBins / 2);
    const int high = low < 0 ? -1 : Mode(count, kBins / 2, kBins);
    if (high < 0) return {lo, hi};
    const auto [sumLow, sumHigh] = sums(low, high);
    return {sumLow / double(count[size_t(low)]), sumHigh / double(count[size_t(high)]), StatesApart(count, low, high)};
}

// The plain form: counts and sums of every bin, sample by sample.
TLevels PlainLevels(std::span<const float> x, const Scale& s, double lo, double hi)
{
    std::array<double, kBins> count{}, sum{};
    for (const float v : x) {
        if (!IsFinite(v)) continue;
        const size_t bin = size_t(Bin(v, s));
        count[bin] += 1;
        sum[bin] += v;
    }
    return FromModes(count, lo, hi, [&](int low, int high) { return std::pair{sum[size_t(low)], sum[size_t(high)]}; });
}

// A bin fits a byte (kSkipped included), so the bins of a record take a quarter of the
// room and four times fewer loads to count.
void BinsScalar(const float* x, size_t n, const Scale& s, uint8_t* bins)
{
    for (size_t i = 0; i < n; ++i) bins[i] = uint8_t(IsFinite(x[i]) ? Bin(x[i], s) : kSkipped);
}

#if W5_X86
__attribute__((target("avx2"))) inline __m128i FourBins(__m128 v, __m256d lo, __m256d perUnit)
{
    return _mm256_cvttpd_epi32(_mm256_mul_pd(_mm256_sub_pd(_mm256_cvtps_pd(v), lo), perUnit));
}

// Eight bins in the same double arithmetic as Bin, as 32-bit integers.
__attribute__((target("avx2"))) inline __m256i EightBins(const float* x, __m256d lo, __m256d perUnit)
{
    const __m256i top = _mm256_set1_epi32(kBins - 1), skipped = _mm256_set1_epi32(kSkipped);
    const __m256 v = _mm256_loadu_ps(x);
    const __m256 finite = _mm256_cmp_ps(_mm256_sub_ps(v, v), _mm256_setzero_ps(), _CMP_EQ_OQ);
    __m256i b = _mm256_set_m128i(FourBins(_mm256_extractf128_ps(v, 1), lo, perUnit),
                                 FourBins(_mm256_castps256_ps128(v), lo, perUnit));
    b = _mm256_max_epi32(_mm256_min_epi32(b, top), _mm256_setzero_si256());
    return _mm256_blendv_epi8(skipped, b, _mm256_castps_si256(finite));
}

// Thirty-two bins a step, packed to bytes (packing works within 128-bit halves, hence
// the final order of dwords).
__attribute__((target("avx2"))) void BinsAvx2(const float* x, size_t n, const Scale& s, uint8_t* bins)
{
    const __m256d lo = _mm256_set1_pd(s.Lo), perUnit = _mm256_set1_pd(s.PerUnit);
    const __m256i order = _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7);
    size_t i = 0;
    for (; i + 32 <= n; i += 32) {
        const __m256i a = _mm256_packs_epi32(EightBins(x + i, lo, perUnit), EightBins(x + i + 8, lo, perUnit));
        const __m256i b = _mm256_packs_epi32(EightBins(x + i + 16, lo, perUnit), EightBins(x + i + 24, lo, perUnit));
        const __m256i bytes = _mm256_permutevar8x32_epi32(_mm256_packus_epi16(a, b), order);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(bins + i), bytes);
    }
    BinsScalar(x + i, n - i, s, bins + i);
}
#endif

void Bins(TScanPath path, std::span<const float> x, const Scale& s, uint8_t* bins)
{
#if W5_X86
    if (path == TScanPath::Avx2 && ScanPathAvailable(TScanPath::Avx2)) return BinsAvx2(x.data(), x.size(), s, bins);
#endif
    (void)path;
    BinsScalar(x.data(), x.size(), s, bins);
}

// Eight interleaved histograms: an increment never waits for the one just before it,
// however long a run of samples stays in one bin.
std::array<int64_t, kBins> Counts(const uint8_t* bins, size_t n)
{
    constexpr size_t kWays = 8;
    std::array<std::array<int32_t, kBins + 1>, kWays> ways{};
    size_t i = 0;
    for (; i + kWays <= n; i += kWays)
        for (size_t w = 0; w < kWays; ++w) ++ways[w][bins[i + w]];
    for (; i < n; ++i) ++ways[0][bins[i]];
    std::array<int64_t, kBins> count{};
    for (const auto& way : ways)
        for (size_t k = 0; k < size_t(kBins); ++k) count[k] += way[k];
    return count;
}

// The sums of the samples in bins `low` and `high`, each in sample order as the plain
// form adds them.
std::pair<double, double> BinSumsScalar(std::span<const float> x, const uint8_t* bins, size_t from, int low, int high,
                                        std::pair<double, double> sums)
{
    for (size_t i = from; i < x.size(); ++i) {
        if (bins[i] == low) sums.first += x[i];
        if (bins[i] == high) sums.second += x[i];
    }
    return sums;
}

#if W5_X86
// Runs of 32 bins with neither are passed over with two comparisons.
__attribute__((target("avx2"))) std::pair<double, double> BinSumsAvx2(std::span<const float> x, const uint8_t* bins,
                                                                     int low, int high)
{
    const __m256i wantLow = _mm256_set1_epi8(char(low)), wantHigh = _mm256_set1_epi8(char(high));
    double sumLow = 0, sumHigh = 0;
    size_t i = 0;
    for (; i + 32 <= x.size(); i += 32) {
        const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bins + i));
        for (unsigned m = unsigned(_mm256_movemask_epi8(_mm256_cmpeq_epi8(b, wantLow))); m != 0; m &= m - 1)
            sumLow += x[i + size_t(__builtin_ctz(m))];
        for (unsigned m = unsigned(_mm256_movemask_epi8(_mm256_cmpeq_epi8(b, wantHigh))); m != 0; m &= m - 1)
            sumHigh += x[i + size_t(__builtin_ctz(m))];
    }
    return BinSumsScalar(x, bins, i, low, high, {sumLow, sumHigh});
}
#endif

std::pair<double, double> BinSums(TScanPath path, std::span<const float> x, const uint8_t* bins, int low, int high)
{
#if W5_X86
    if (path == TScanPath::Avx2 && ScanPathAvailable(TScanPath::Avx2)) return BinSumsAvx2(x, bins, low, high);
#endif
    (void)path;
    return BinSumsScalar(x, bins, 0, low, high, {0, 0});
}

// The same levels: the bins first (vectorised where the processor allows), their counts,
// then the sums of only the two modal bins. The bins' buffer is kept from call to call
// on each thread.
TLevels FastLevels(TScanPath path, std::span<const float> x, const Scale& s, double lo, double hi)
{
    thread_local std::vector<uint8_t> buffer;
    buffer.resize(x.size());
    const uint8_t* bins = buffer.data();
    Bins(path, x, s, buffer.data());
    return FromModes(Counts(bins, x.size()), lo, hi, [&](int low, int high) { return BinSums(path, x, bins, low, high); });
}

} // namespace

TLevels StateLevels(TScanPath path, std::span<const float> x, double lo, double hi)
{
    const Scale s{lo, kBins / (hi - lo)};
    return path == TScanPath::Scalar ? PlainLevels(x, s, lo, hi) : FastLevels(path, x, s, lo, hi);
}
