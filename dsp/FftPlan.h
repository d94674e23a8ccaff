// The transform's precomputed tables and the vector kernels that use them.
//
// The kernels are compiled three times (scalar, SSE2, AVX2 + FMA) from FftKernels.inc;
// one dispatch point picks the widest that the processor runs. Only plain types cross
// this boundary, so no inline library code is ever shared between the three builds.
#pragma once

#include <cstdint>

// One radix-2, -4 or -8 step of the autosort transform: sub-length n, stride s. w holds
// the stage's twiddles w^(k p), w = exp(-2 pi i / n), k = 1 .. radix - 1, p < n / radix,
// all computed in double, in the order they are read; none for radix 2. The first
// stage (s = 1), whose loops run over p, has them as 2 (radix - 1) arrays over p: w^p
// re, w^p im, w^2p re, ...; later stages, whose loops run over the points of a run
// with one butterfly's twiddles, have each butterfly's together: w^p re, w^p im, w^2p
// re, ..., then those of p + 1.
struct TFftStage {
    int32_t n = 0;
    int32_t s = 0;
    int32_t radix = 4;
    const float* w = nullptr;
};

// A complex forward transform of Size points, plus the twiddles that turn it into the
// transform of 2 * Size real points: PostCos / PostSin [k] = cos / sin (pi k / Size),
// k = 0 .. Size / 2.
//
// Sizes whose stages would stream the whole record through the cache many times are
// also split as Size = Cols * Rows (Cols = 0 when not): the point j1 + Cols j2 is
// transformed first over j2 (Rows points, ColStages, eight columns at once), turned by
// exp(-2 pi i j1 k2 / Size), then over j1 (Cols points, RowStages, sixteen at once),
// so each of the two passes over the record works in cache. Step holds
// cos, -sin (2 pi j1 / Size) in double for j1 < Cols, the seeds of those turns.
struct TFftPlan {
    int32_t Log2 = 0;
    int32_t Size = 1;
    int32_t nStages = 0;
    const TFftStage* Stages = nullptr;
    const float* PostCos = nullptr;
    const float* PostSin = nullptr;
    int32_t Cols = 0;
    int32_t Rows = 0;
    int32_t nColStages = 0;
    int32_t nRowStages = 0;
    const TFftStage* ColStages = nullptr;
    const TFftStage* RowStages = nullptr;
    const double* Step = nullptr;
    // When the row stages end with radix 8 at n = 32 and radix 4, those two run as one
    // 32-point transform in double with these twiddles (see Tail32); else null.
    const double* TailTw = nullptr;
    // The twiddles of the AVX2 build's own transform of kFftShortSize points (see
    // FftShortAvx2.inc), null at other sizes: per vector v = 0 .. 7, for k = 1 .. 7, the
    // eight real parts then the eight imaginary of w^(k p) / 2, w = exp(-2 pi i / 512),
    // p = 8 v + kFftShortLanes[lane] (halved: that transform gives Z / 2); then for
    // k = 1 .. 7 those of w^(k j), w = exp(-2 pi i / 64), j = kFftShortLanes[lane].
    const float* Short = nullptr;
    // Floats of scratch that RealMagnitudes needs, from a 64-byte boundary.
    int64_t Scratch = 0;
};

// The floats between scratch arrays: arrays a power of two apart would share the
// cache's sets, and the streams of one butterfly would evict each other.
inline constexpr int kFftPad = 48;

// The complex size that the AVX2 build transforms by its own hand-written steps, and
// the order of the points in the lanes of its vectors.
inline constexpr int kFftShortSize = 512;
inline constexpr int kFftShortLanes[8] = {0, 1, 4, 5, 2, 3, 6, 7};

// The columns the first pass of a split transform takes at once, and the second.
inline constexpr int kFftColBlock = 8;
inline constexpr int kFftRowBlock = 16;

struct TFftKernels {
    const char* Name;
    // Forward transform of (re, im) in place, natural order; (tr, ti) are scratch of Size.
    void (*Forward)(const TFftPlan& plan, float* re, float* im, float* tr, float* ti);
    // The 2 * Size magnitudes of the transform of 2 * Size real samples x, into dst
    // (which may be x); scratch holds plan.Scratch floats.
    void (*RealMagnitudes)(const TFftPlan& plan, const float* x, float* dst, float* scratch);
};

namespace fft_scalar { extern const TFftKernels Kernels; }
namespace fft_sse2 { extern const TFftKernels Kernels; }
namespace fft_avx2 { extern const TFftKernels Kernels; }

// The kernels this processor runs best; and, for tests, every build it can run.
const TFftKernels& BestFftKernels();
int AvailableFftKernels(const TFftKernels* out[3]);
// The tables of the complex transform of 2^log2 points (0 <= log2 <= 29), built on first use.
const TFftPlan& FftPlanFor(int log2);
// The same, split in two passes whatever the size from 2^7 up (smaller sizes get the
// plain plan, Cols = 0), so that the split transform can be checked and measured on
// sizes that do not need it.
const TFftPlan& SplitFftPlanFor(int log2);
