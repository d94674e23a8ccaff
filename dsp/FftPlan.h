// The transform's precomputed tables and the vector kernels that use them.
//
// The kernels are compiled three times (scalar, SSE2, AVX2 + FMA) from FftKernels.inc;
// one dispatch point picks the widest that the processor runs. Only plain types cross
// this boundary, so no inline library code is ever shared between the three builds.
#pragma once

#include <cstdint>

// One radix-2, -4 or -8 step of the autosort transform: sub-length n, stride s. w holds
// the stage's twiddles as 2 (radix - 1) arrays of n / radix floats: w^1 re, w^1 im,
// w^2 re, ... with w = exp(-2 pi i / n), all computed in double; none for radix 2.
struct TFftStage {
    int32_t n = 0;
    int32_t s = 0;
    int32_t radix = 4;
    const float* w = nullptr;
};

// A complex forward transform of Size points, plus the twiddles that turn it into the
// transform of 2 * Size real points: PostCos / PostSin [k] = cos / sin (pi k / Size),
// k = 0 .. Size / 2.
struct TFftPlan {
    int32_t Log2 = 0;
    int32_t Size = 1;
    int32_t nStages = 0;
    const TFftStage* Stages = nullptr;
    const float* PostCos = nullptr;
    const float* PostSin = nullptr;
};

struct TFftKernels {
    const char* Name;
    // Forward transform of (re, im) in place, natural order; (tr, ti) are scratch of Size.
    void (*Forward)(const TFftPlan& plan, float* re, float* im, float* tr, float* ti);
    // The 2 * Size magnitudes of the transform of 2 * Size real samples x, into dst
    // (which may be x). ar, ai, br, bi are scratch of Size floats each.
    void (*RealMagnitudes)(const TFftPlan& plan, const float* x, float* dst, float* ar, float* ai,
                           float* br, float* bi);
};

namespace fft_scalar { extern const TFftKernels Kernels; }
namespace fft_sse2 { extern const TFftKernels Kernels; }
namespace fft_avx2 { extern const TFftKernels Kernels; }

// The kernels this processor runs best; and, for tests, every build it can run.
const TFftKernels& BestFftKernels();
int AvailableFftKernels(const TFftKernels* out[3]);
// The tables of the complex transform of 2^log2 points (0 <= log2 <= 29), built on first use.
const TFftPlan& FftPlanFor(int log2);
