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

    // Bit j set when block base + j (j < count <= 64) needs a look at its samples: it is
    // the record's first, it or the block before holds a sample that is not finite, or a
    // level lies between its samples or between them and the last sample before it.
    // The other blocks change nothing but the last sample.
    uint64_t Busy(const TBlockStats* blocks, size_t base, size_t count) const
    {
        uint64_t busy = 0;
        for (size_t j = 0; j < count; ++j) {
            const size_t b = base + j;
            const bool quiet = b > 0 && blocks[b].Finite == kMeasureBlock && blocks[b - 1].Finite == kMeasureBlock &&
                               AtOrBelow(blocks[b].Lo) == AtOrBelow(blocks[b - 1].Last) &&
                               AtOrBelow(blocks[b].Hi) == AtOrBelow(blocks[b - 1].Last);
            busy |= uint64_t(!quiet) << j;
        }
        return busy;
    }

private:
    std::array<float, kBandLevels> at_{};  // the smallest float at or above each level
};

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

    static uint64_t Busy(const TBands& bands, const TBlockStats* blocks, size_t base, size_t count)
    {
        return bands.Busy(blocks, base, count);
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
    // Written as level <= sample, the same ordered comparison as sample >= level, so that
    // the samples can be read by the comparisons themselves.
    __attribute__((target("avx2"))) uint64_t AtOrAbove(float level) const
    {
        const __m256 l = _mm256_set1_ps(level);
        const __m256i order = _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7);
        uint64_t bits = 0;
        for (int i = 0; i < kMeasureBlock / 8; i += 4) {
            const __m256i a = _mm256_packs_epi32(_mm256_castps_si256(_mm256_cmp_ps(l, v[i], _CMP_LE_OQ)),
                                                 _mm256_castps_si256(_mm256_cmp_ps(l, v[i + 1], _CMP_LE_OQ)));
            const __m256i b = _mm256_packs_epi32(_mm256_castps_si256(_mm256_cmp_ps(l, v[i + 2], _CMP_LE_OQ)),
                                                 _mm256_castps_si256(_mm256_cmp_ps(l, v[i + 3], _CMP_LE_OQ)));
            const __m256i bytes = _mm256_permutevar8x32_epi32(_mm256_packs_epi16(a, b), order);
            bits |= uint64_t(uint32_t(_mm256_movemask_epi8(bytes))) << (8 * i);
        }
        return bits;
    }

    // Busy for eight blocks a step: their statistics and those of the blocks before them
    // turned into vectors of lows, highs, counts and last samples (lanes in the block
    // order 0 2 4 6 1 3 5 7, put back in order at the end).
    __attribute__((target("avx2"))) static uint64_t Busy(const TBands& bands, const TBlockStats* blocks, size_t base,
                                                        size_t count)
    {
        static_assert(sizeof(TBlockStats) == 4 * sizeof(float));
        const size_t first = base == 0 ? 1 : 0;  // the record's first block is looked at anyway
        uint64_t busy = base == 0 ? 1 : 0;
        __m256 at[kBandLevels];
        for (int k = 0; k < kBandLevels; ++k) at[k] = _mm256_set1_ps(bands.At(k));
        const __m256 full = _mm256_set1_ps(float(kMeasureBlock));
        const __m256i order = _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7);
        size_t j = first;
        for (; j + 8 <= count; j += 8) {
            const float* c = &blocks[base + j].Lo;
            const float* p = c - 4;
            const __m256 c01 = _mm256_unpacklo_ps(_mm256_loadu_ps(c), _mm256_loadu_ps(c + 8));
            const __m256 c23 = _mm256_unpackhi_ps(_mm256_loadu_ps(c), _mm256_loadu_ps(c + 8));
            const __m256 c45 = _mm256_unpacklo_ps(_mm256_loadu_ps(c + 16), _mm256_loadu_ps(c + 24));
            const __m256 c67 = _mm256_unpackhi_ps(_mm256_loadu_ps(c + 16), _mm256_loadu_ps(c + 24));
            const __m256 p23 = _mm256_unpackhi_ps(_mm256_loadu_ps(p), _mm256_loadu_ps(p + 8));
            const __m256 p67 = _mm256_unpackhi_ps(_mm256_loadu_ps(p + 16), _mm256_loadu_ps(p + 24));
            const __m256 lo = _mm256_shuffle_ps(c01, c45, _MM_SHUFFLE(1, 0, 1, 0));
            const __m256 hi = _mm256_shuffle_ps(c01, c45, _MM_SHUFFLE(3, 2, 3, 2));
            const __m256 n = _mm256_shuffle_ps(c23, c67, _MM_SHUFFLE(1, 0, 1, 0));
            const __m256 pn = _mm256_shuffle_ps(p23, p67, _MM_SHUFFLE(1, 0, 1, 0));
            const __m256 last = _mm256_shuffle_ps(p23, p67, _MM_SHUFFLE(3, 2, 3, 2));
            __m256 moved = _mm256_setzero_ps();  // some level between the last sample and lo or hi
            for (int k = 0; k < kBandLevels; ++k) {
                const __m256 l = _mm256_cmp_ps(last, at[k], _CMP_GE_OQ);
                moved = _mm256_or_ps(moved, _mm256_xor_ps(_mm256_cmp_ps(lo, at[k], _CMP_GE_OQ), l));
                moved = _mm256_or_ps(moved, _mm256_xor_ps(_mm256_cmp_ps(hi, at[k], _CMP_GE_OQ), l));
            }
            const __m256 whole = _mm256_and_ps(_mm256_cmp_ps(n, full, _CMP_EQ_OQ), _mm256_cmp_ps(pn, full, _CMP_EQ_OQ));
            const __m256 quiet = _mm256_andnot_ps(moved, whole);
            const unsigned bits = unsigned(_mm256_movemask_ps(
                _mm256_permutevar8x32_ps(quiet, order)));
            busy |= uint64_t(~bits & 0xFF) << j;
        }
        if (j < count) busy |= bands.Busy(blocks, base + j, count - j) << j;
        return busy;
    }
};
#endif
