// The spectrum transform: plans per size, the dispatch to the widest kernels, the
// complex FFT and the magnitude spectrum of real samples.
//
// Twiddles come from tables computed in double precision once per size: a float
// recurrence drifts by about 2e-4 of the peak from 64K points up, which would show
// inside the plot's 100 dB span as a false noise floor.
#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <numbers>
#include <utility>
#include <vector>

#include "dsp/Fft.h"
#include "dsp/FftPlan.h"

namespace {

struct TPlanData {
    TFftPlan Plan;
    std::vector<TFftStage> Stages;
    std::vector<float> Twiddles;
    std::vector<float> PostCos, PostSin;
};

void AddStageTwiddles(std::vector<float>& tw, int n, int radix)
{
    const int m = n / radix;
    const double theta = 2 * std::numbers::pi / n;
    for (int k = 1; k < radix; ++k) {
        for (int p = 0; p < m; ++p) tw.push_back(static_cast<float>(std::cos(double(k * p) * theta)));
        for (int p = 0; p < m; ++p) tw.push_back(static_cast<float>(-std::sin(double(k * p) * theta)));
    }
}

// Radix 8 saves passes over the data, but its sixteen streams per butterfly stall once
// the runs grow long; measured here it pays for strides 16 to 512 only. The first two
// steps' runs are too short for it. A radix-2 step ends an odd power of two.
int RadixOf(int n, int s)
{
    if (n >= 8 && s >= 16 && s < 1024) return 8;
    return n >= 4 ? 4 : 2;
}

std::unique_ptr<TPlanData> BuildPlan(int log2)
{
    auto d = std::make_unique<TPlanData>();
    const int size = 1 << log2;
    std::vector<size_t> offsets;
    for (int n = size, s = 1; n > 1;) {
        const int radix = RadixOf(n, s);
        d->Stages.push_back({n, s, radix, nullptr});
        offsets.push_back(d->Twiddles.size());
        if (radix > 2) AddStageTwiddles(d->Twiddles, n, radix);
        s *= radix;
        n /= radix;
    }
    for (size_t k = 0; k < offsets.size(); ++k)
        if (d->Stages[k].radix > 2) d->Stages[k].w = d->Twiddles.data() + offsets[k];
    d->PostCos.resize(size / 2 + 1);
    d->PostSin.resize(size / 2 + 1);
    for (int k = 0; k <= size / 2; ++k) {
        d->PostCos[k] = static_cast<float>(std::cos(std::numbers::pi * k / size));
        d->PostSin[k] = static_cast<float>(std::sin(std::numbers::pi * k / size));
    }
    d->Plan = {log2, size, static_cast<int32_t>(d->Stages.size()), d->Stages.data(),
               d->PostCos.data(), d->PostSin.data()};
    return d;
}

// Scratch of the transforms, grown to the largest size used and kept.
struct TScratch {
    std::vector<float> a, b, c, d;
    void Reserve(size_t n)
    {
        if (a.size() >= n) return;
        for (auto* v : {&a, &b, &c, &d}) v->assign(n, 0.0f);
    }
};

thread_local TScratch scratch;

bool HasAvx2() { return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma"); }

} // namespace

const TFftPlan& FftPlanFor(int log2)
{
    thread_local std::array<std::unique_ptr<TPlanData>, kFftMaxLog2 + 1> plans;
    auto& slot = plans[static_cast<size_t>(log2)];
    if (!slot) slot = BuildPlan(log2);
    return slot->Plan;
}

int AvailableFftKernels(const TFftKernels* out[3])
{
    int n = 0;
    out[n++] = &fft_scalar::Kernels;
    out[n++] = &fft_sse2::Kernels;
    if (HasAvx2()) out[n++] = &fft_avx2::Kernels;
    return n;
}

const TFftKernels& BestFftKernels()
{
    static const TFftKernels& best = HasAvx2() ? fft_avx2::Kernels : fft_sse2::Kernels;
    return best;
}

void FFT(int m, float* re, float* im, int sign)
{
    if (m < 1 || m > kFftMaxLog2 || !re || !im) return;
    const TFftPlan& plan = FftPlanFor(m);
    scratch.Reserve(static_cast<size_t>(plan.Size));
    // The transform with the positive exponent is the forward one with the real and
    // imaginary parts exchanged on the way in and out.
    if (sign > 0) std::swap(re, im);
    BestFftKernels().Forward(plan, re, im, scratch.a.data(), scratch.b.data());
}

void SpectrumMagnitudes(const float* x, float* dst, int m)
{
    if (m == 0) {
        dst[0] = std::fabs(x[0]);
        return;
    }
    const TFftPlan& plan = FftPlanFor(m - 1);
    scratch.Reserve(static_cast<size_t>(plan.Size));
    BestFftKernels().RealMagnitudes(plan, x, dst, scratch.a.data(), scratch.b.data(),
                                    scratch.c.data(), scratch.d.data());
}
