// The smallest and largest sample of a run, at memory speed: SSE2 on every x86-64
// processor, AVX2 where the processor has it (chosen once, at the first call), and a
// plain loop elsewhere. Every path gives the plain loop's answer: NaN samples are
// skipped, an empty or all-NaN run gives +inf / -inf. Zeros of either sign compare
// equal, so which zero a run reports may differ between paths, never its value.
//
// ColumnMinMax is the engine's entry point; the automatic measurements choose their
// own vector path with ActiveScanPath and ScanPathAvailable.
//
// May include: the standard library.
#pragma once

#include <cstdint>

// Smallest and largest of data[0..n-1], NaN ignored; +inf / -inf for an empty or all-NaN run.
void ColumnMinMax(const float* data, int64_t n, float& lo, float& hi);

// Runs shorter than this are scanned by every path with the plain loop below; a trace
// zoomed in asks for one per column, where a call costs more than the samples.
inline constexpr int64_t kShortRun = 16;
inline void ShortRunMinMax(const float* data, int64_t n, float& lo, float& hi)
{
    float l = __builtin_inff(), h = -__builtin_inff();
    for (int64_t i = 0; i < n; ++i) {
        const float v = data[i];
        if (v < l) l = v;
        if (v > h) h = v;
    }
    lo = l;
    hi = h;
}

enum class TScanPath { Scalar, Sse2, Avx2 };

// The path ColumnMinMax takes on this processor.
TScanPath ActiveScanPath();
bool ScanPathAvailable(TScanPath path);
// The scan on one path; a path the processor lacks falls back to the scalar loop.
void ColumnMinMaxOn(TScanPath path, const float* data, int64_t n, float& lo, float& hi);

// The smallest and largest of each of `blocks` consecutive blocks of kScanBlock samples
// from data: lo[b], hi[b] as ColumnMinMax gives them for data + b * kScanBlock.
inline constexpr int64_t kScanBlock = 64;
void BlockMinMax(const float* data, int64_t blocks, float* lo, float* hi);
// The same, written as pairs: pairs[2 * b] the smallest, pairs[2 * b + 1] the largest.
void BlockMinMaxPairs(const float* data, int64_t blocks, float* pairs);
void BlockMinMaxOn(TScanPath path, const float* data, int64_t blocks, float* lo, float* hi);
