// The bands between the reference levels of a transition search, for float samples: a
// sample enters another band exactly when it lies on another side of some level than
// the sample before it, so only those samples need the search's attention. Beside the
// bands, the two vector forms of the search's inner steps: which blocks stay in one band,
// and on which side of a level each sample of a block lies, from one load of the block.
// They are inline so that the search, built once per instruction set, runs without calls.
//
// May include: the standard library, dsp/MeasureBlocks.h.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "dsp/MeasureBlocks.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define W5_BANDS_X86 1
#endif

inline constexpr int kBandLevels = 5;

class TBands {
public:
    // `levels` ascending; a float v is at or above level l exactly when v >= l in double.
    explicit TBands(std::span<const double, kBandLevels> levels);

    // Bit k set when level k lies at or below v.
    unsigned AtOrBelow(float v) const
    {
#if W5_BANDS_X86
        const unsigned four = unsigned(_mm_movemask_ps(_mm_cmpge_ps(_mm_set1_ps(v), _mm_loadu_ps(at_.data()))));
        return four | unsigned(v >= at_[4]) << 4;
#else
        unsigned bits = 0;
        for (size_t k = 0; k < size_t(kBandLevels); ++k) bits |= unsigned(v >= at_[k]) << k;
        return bits;
#endif
    }
    float At(int k) const { return at_[size_t(k)]; }
    // The bounds of `band`: its values v have Below(band) <= v < Above(band).
    float Below(int band) const { return below_[size_t(band)]; }
    float Above(int band) const { return above_[size_t(band)]; }

private:
    std::array<float, kBandLevels> at_{};  // the smallest float at or above each level
    std::array<float, kBandLevels + 1> below_{}, above_{};  // the bounds of each band
};

// One past the blocks of [b, end) from b on that hold kMeasureBlock finite samples in
// [below, above), one by one.
inline size_t QuietBlocks(const TBlockStats* blocks, size_t b, size_t end, float below, float above)
{
    while (b < end && blocks[b].Finite == kMeasureBlock && blocks[b].Lo >= below && blocks[b].Hi < above) ++b;
    return b;
}

// The vector searches below take the first few blocks one by one: most runs are short,
// and the search waits least on the answer of scalar comparisons.
inline constexpr size_t kFewBlocks = 8;

#if W5_BANDS_X86
// A block's samples in SSE2 registers (the x86-64 baseline).
struct TBlockSse2 {
    __m128 v[kMeasureBlock / 4];

    static TBlockSse2 Load(const float* x)
    {
        TBlockSse2 b;
        for (int i = 0; i < kMeasureBlock / 4; ++i) b.v[i] = _mm_loadu_ps(x + 4 * i);
        return b;
    }

    // Bit i set when sample i is at or above `level`.
    uint64_t AtOrAbove(float level) const
    {
        const __m128 l = _mm_set1_ps(level);
        uint64_t bits = 0;
        for (int i = 0; i < kMeasureBlock / 4; i += 4) {
            const __m128i a = _mm_packs_epi32(_mm_castps_si128(_mm_cmpge_ps(v[i], l)),
                                              _mm_castps_si128(_mm_cmpge_ps(v[i + 1], l)));
            const __m128i b = _mm_packs_epi32(_mm_castps_si128(_mm_cmpge_ps(v[i + 2], l)),
                                              _mm_castps_si128(_mm_cmpge_ps(v[i + 3], l)));
            bits |= uint64_t(uint32_t(_mm_movemask_epi8(_mm_packs_epi16(a, b)))) << (4 * i);
        }
        return bits;
    }

    // One past the run of blocks from `b` that hold kMeasureBlock finite samples in
    // [below, above): a block's statistics against both bounds in one comparison each,
    // four bits a block.
    static size_t QuietRun(const TBlockStats* blocks, size_t b, size_t n, float below, float above)
    {
        static_assert(sizeof(TBlockStats) == 4 * sizeof(float));
        const size_t few = b + kFewBlocks < n ? b + kFewBlocks : n;
        if ((b = QuietBlocks(blocks, b, few, below, above)) < few) return b;
        const float inf = __builtin_inff();
        const __m128 ge = _mm_setr_ps(below, -inf, float(kMeasureBlock), -inf);
        const __m128 lt = _mm_setr_ps(inf, above, inf, inf);
        for (; b + 2 <= n; b += 2) {
            const __m128 s0 = _mm_loadu_ps(&blocks[b].Lo), s1 = _mm_loadu_ps(&blocks[b + 1].Lo);
            const unsigned ok = unsigned(_mm_movemask_ps(_mm_and_ps(_mm_cmpge_ps(s0, ge), _mm_cmplt_ps(s0, lt)))) |
                                unsigned(_mm_movemask_ps(_mm_and_ps(_mm_cmpge_ps(s1, ge), _mm_cmplt_ps(s1, lt)))) << 4;
            if (ok != 0xFF) return b + size_t(__builtin_ctz(~ok)) / 4;
        }
        return QuietBlocks(blocks, b, n, below, above);
    }
};

// The same in AVX2 registers, for code built for AVX2.
struct TBlockAvx2 {
    __m256 v[kMeasureBlock / 8];

    __attribute__((target("avx2"))) static TBlockAvx2 Load(const float* x)
    {
        TBlockAvx2 b;
        for (int i = 0; i < kMeasureBlock / 8; ++i) b.v[i] = _mm256_loadu_ps(x + 8 * i);
        return b;
    }

    // The comparisons packed to bytes: packing works within 128-bit halves, so each
    // 32-sample half comes out as dwords 0 4 1 5 2 6 3 7 and is put back in order.
    __attribute__((target("avx2"))) uint64_t AtOrAbove(float level) const
    {
        const __m256 l = _mm256_set1_ps(level);
        const __m256i order = _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7);
        uint64_t bits = 0;
        for (int i = 0; i < kMeasureBlock / 8; i += 4) {
            const __m256i a = _mm256_packs_epi32(_mm256_castps_si256(_mm256_cmp_ps(v[i], l, _CMP_GE_OQ)),
                                                 _mm256_castps_si256(_mm256_cmp_ps(v[i + 1], l, _CMP_GE_OQ)));
            const __m256i b = _mm256_packs_epi32(_mm256_castps_si256(_mm256_cmp_ps(v[i + 2], l, _CMP_GE_OQ)),
                                                 _mm256_castps_si256(_mm256_cmp_ps(v[i + 3], l, _CMP_GE_OQ)));
            const __m256i bytes = _mm256_permutevar8x32_epi32(_mm256_packs_epi16(a, b), order);
            bits |= uint64_t(uint32_t(_mm256_movemask_epi8(bytes))) << (8 * i);
        }
        return bits;
    }

    __attribute__((target("avx2"))) static size_t QuietRun(const TBlockStats* blocks, size_t b, size_t n, float below,
                                                           float above)
    {
        for (const size_t few = b + kFewBlocks < n ? b + kFewBlocks : n; b < few; ++b)
            if (QuietBlocks(blocks, b, b + 1, below, above) == b) return b;
        const float inf = __builtin_inff(), full = float(kMeasureBlock);
        const __m256 ge = _mm256_setr_ps(below, -inf, full, -inf, below, -inf, full, -inf);
        const __m256 lt = _mm256_setr_ps(inf, above, inf, inf, inf, above, inf, inf);
        for (; b + 4 <= n; b += 4) {
            const __m256 s0 = _mm256_loadu_ps(&blocks[b].Lo), s1 = _mm256_loadu_ps(&blocks[b + 2].Lo);
            const __m256 ok0 = _mm256_and_ps(_mm256_cmp_ps(s0, ge, _CMP_GE_OQ), _mm256_cmp_ps(s0, lt, _CMP_LT_OQ));
            const __m256 ok1 = _mm256_and_ps(_mm256_cmp_ps(s1, ge, _CMP_GE_OQ), _mm256_cmp_ps(s1, lt, _CMP_LT_OQ));
            const unsigned ok = unsigned(_mm256_movemask_ps(ok0)) | unsigned(_mm256_movemask_ps(ok1)) << 8;
            if (ok != 0xFFFF) return b + size_t(__builtin_ctz(~ok)) / 4;
        }
        return QuietBlocks(blocks, b, n, below, above);
    }
};
#endif
