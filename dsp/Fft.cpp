// The spectrum transform: plans per size, the dispatch to the widest kernels, the
// complex FFT and the magnitude spectrum of real samples.
//
// Twiddles come from tables computed in double precision once per size: a float
// recurrence drifts by about 2e-4 of the peak from 64K points up, which would show
// inside the plot's 100 dB span as a false noise floor.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <numbers>
#include <utility>
#include <vector>

#include "dsp/Fft.h"
#include "dsp/FftPlan.h"

namespace {

struct TPlanData {
    TFftPlan Plan;
    std::vector<TFftStage> Stages, ColStages, RowStages;
    std::vector<float> Twiddles;
    std::vector<float> PostCos, PostSin;
    std::vector<double> Step;
    std::vector<double> TailTw;
    std::vector<float> Short;
};

// In the order the stage reads them (see TFftStage).
void AddStageTwiddles(std::vector<float>& tw, int n, int s, int radix)
{
    const int m = n / radix;
    const double theta = 2 * std::numbers::pi / n;
    const auto re = [&](int k, int p) { return static_cast<float>(std::cos(double(k * p) * theta)); };
    const auto im = [&](int k, int p) { return static_cast<float>(-std::sin(double(k * p) * theta)); };
    if (s == 1) {
        for (int k = 1; k < radix; ++k) {
            for (int p = 0; p < m; ++p) tw.push_back(re(k, p));
            for (int p = 0; p < m; ++p) tw.push_back(im(k, p));
        }
        return;
    }
    for (int p = 0; p < m; ++p)
        for (int k = 1; k < radix; ++k) {
            tw.push_back(re(k, p));
            tw.push_back(im(k, p));
        }
}

// The twiddles of the hand-written transform of kFftShortSize points, laid out as
// TFftPlan::Short describes.
std::vector<float> ShortTwiddles()
{
    std::vector<float> tw;
    const auto add = [&](int n, int k, int first, double scale) {
        for (int part = 0; part < 2; ++part)
            for (int lane : kFftShortLanes) {
                const double a = -2 * std::numbers::pi * double(k * (first + lane) % n) / n;
                tw.push_back(static_cast<float>(scale * (part == 0 ? std::cos(a) : std::sin(a))));
            }
    };
    for (int v = 0; v < 8; ++v)
        for (int k = 1; k < 8; ++k) add(kFftShortSize, k, 8 * v, 0.5);
    for (int k = 1; k < 8; ++k) add(kFftShortSize / 8, k, 0, 1.0);
    return tw;
}

// Radix 8 saves passes over the data, but its sixteen streams per butterfly stall once
// the runs grow long while the record still sits in the last-level cache; measured
// there it pays for strides 16 to 512 only. The first two steps' runs are too short for
// it. Transforms held in cache take it throughout: short ones, whose data stay in the
// first-level cache and whose time goes into the passes themselves, and the two passes
// of a split transform. A radix-2 step ends an odd power of two (and runs inside the
// unpack of the real-input transform).
constexpr int kRadix8FromStartUpTo = 512;

// From this size up the record and its scratch leave the last-level cache, every pass
// streams from memory and the number of passes counts most: radix 8 at every stride from
// 16 on, the radix-4 steps left over put first, where the runs are short (measured
// against radix 4 beyond stride 512: 4 M real points 13-15 % faster, 8 M about 10 %,
// and no less accurate).
constexpr int kOutOfCacheFromLog2 = 21;

int RadixOf(int n, int s, bool inCache, bool outOfCache)
{
    if (n < 8) return n >= 4 ? 4 : 2;
    if (inCache) return 8;
    if (outOfCache) return s >= 16 && __builtin_ctz(unsigned(n)) % 3 == 0 ? 8 : 4;
    return s >= 16 && s < 1024 ? 8 : 4;
}

// The stages of the transforms of n points, s of them interleaved point by point, and
// where each stage's twiddles start in the table (pointed to once it stops growing).
// With passThrough > 0, radix 4 where it makes one stage start at n = passThrough (not
// possible when n is twice that).
void AddStages(std::vector<TFftStage>& stages, std::vector<size_t>& offsets,
               std::vector<float>& tw, int n, int s, bool inCache, int passThrough = 0)
{
    const bool outOfCache = !inCache && int64_t{n} * s >= int64_t{1} << kOutOfCacheFromLog2;
    while (n > 1) {
        int radix = RadixOf(n, s, inCache, outOfCache);
        const int above = n > passThrough && passThrough > 0 ? __builtin_ctz(unsigned(n / passThrough)) : 0;
        if (radix == 8 && (above == 2 || above == 4)) radix = 4;
        stages.push_back({n, s, radix, nullptr});
        offsets.push_back(tw.size());
        if (radix > 2) AddStageTwiddles(tw, n, s, radix);
        s *= radix;
        n /= radix;
    }
}

void PointTwiddles(std::vector<TFftStage>& stages, const std::vector<size_t>& offsets,
                   const std::vector<float>& tw)
{
    for (size_t k = 0; k < stages.size(); ++k)
        if (stages[k].radix > 2) stages[k].w = tw.data() + offsets[k];
}

// The split transform's second pass ends in a 32-point transform in double (Tail32):
// radix 8 at n = 32, then radix 4.
constexpr int kTailSize = 32;

void AddTailTwiddles(std::vector<double>& tw)
{
    for (int p = 1; p < 4; ++p)
        for (int j = 1; j < 8; ++j) {
            tw.push_back(std::cos(2 * std::numbers::pi * j * p / kTailSize));
            tw.push_back(-std::sin(2 * std::numbers::pi * j * p / kTailSize));
        }
}

// From this size up the stages stream a record through the cache often enough that
// two passes in cache pay for their gathers; measured, below it they do not, and at
// 2^23 points they only draw level.
constexpr int kSplitFromLog2 = 23;

std::unique_ptr<TPlanData> BuildPlan(int log2, bool split)
{
    auto d = std::make_unique<TPlanData>();
    const int size = 1 << log2;
    std::vector<size_t> at, colAt, rowAt;
    AddStages(d->Stages, at, d->Twiddles, size, 1, size <= kRadix8FromStartUpTo);
    int64_t scratch = 4 * (int64_t{size} + kFftPad);
    if (split) {
        const int rows = 1 << (log2 - log2 / 2), cols = 1 << (log2 / 2);
        AddStages(d->ColStages, colAt, d->Twiddles, rows, kFftColBlock, true);
        AddStages(d->RowStages, rowAt, d->Twiddles, cols, kFftRowBlock, true, kTailSize);
        d->Step.resize(2 * size_t(cols));
        for (int j = 0; j < cols; ++j) {
            d->Step[2 * size_t(j)] = std::cos(2 * std::numbers::pi * j / size);
            d->Step[2 * size_t(j) + 1] = -std::sin(2 * std::numbers::pi * j / size);
        }
        scratch += 4 * (int64_t{std::max(rows * kFftColBlock, cols * kFftRowBlock)} + kFftPad);
        d->Plan.Cols = cols;
        d->Plan.Rows = rows;
    }
    if (size == kFftShortSize && !split) d->Short = ShortTwiddles();
    PointTwiddles(d->Stages, at, d->Twiddles);
    PointTwiddles(d->ColStages, colAt, d->Twiddles);
    PointTwiddles(d->RowStages, rowAt, d->Twiddles);
    d->PostCos.resize(size / 2 + 1);
    d->PostSin.resize(size / 2 + 1);
    for (int k = 0; k <= size / 2; ++k) {
        d->PostCos[k] = static_cast<float>(std::cos(std::numbers::pi * k / size));
        d->PostSin[k] = static_cast<float>(std::sin(std::numbers::pi * k / size));
    }
    TFftPlan& p = d->Plan;
    p.Log2 = log2;
    p.Size = size;
    p.nStages = static_cast<int32_t>(d->Stages.size());
    p.Stages = d->Stages.data();
    p.PostCos = d->PostCos.data();
    p.PostSin = d->PostSin.data();
    p.nColStages = static_cast<int32_t>(d->ColStages.size());
    p.nRowStages = static_cast<int32_t>(d->RowStages.size());
    p.ColStages = d->ColStages.data();
    p.RowStages = d->RowStages.data();
    p.Step = d->Step.data();
    const size_t rs = d->RowStages.size();
    if (rs >= 2 && d->RowStages[rs - 2].n == kTailSize && d->RowStages[rs - 2].radix == 8) {
        AddTailTwiddles(d->TailTw);
        p.TailTw = d->TailTw.data();
    }
    p.Short = d->Short.empty() ? nullptr : d->Short.data();
    p.Scratch = scratch;
    return d;
}

// Scratch of the transforms, grown to the largest size used and kept.
struct TScratch {
    std::vector<float> a;
    float* Reserve(int64_t n)
    {
        if (a.size() < size_t(n) + 16) a.assign(size_t(n) + 16, 0.0f);
        const auto at = reinterpret_cast<uintptr_t>(a.data());
        return a.data() + (64 - at % 64) % 64 / sizeof(float);
    }
};

thread_local TScratch scratch;

bool HasAvx2() { return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma"); }

} // namespace

const TFftPlan& FftPlanFor(int log2)
{
    thread_local std::array<std::unique_ptr<TPlanData>, kFftMaxLog2 + 1> plans;
    auto& slot = plans[static_cast<size_t>(log2)];
    if (!slot) slot = BuildPlan(log2, log2 >= kSplitFromLog2);
    return slot->Plan;
}

const TFftPlan& SplitFftPlanFor(int log2)
{
    if (log2 < 7 || log2 >= kSplitFromLog2) return FftPlanFor(log2);
    thread_local std::array<std::unique_ptr<TPlanData>, kSplitFromLog2> plans;
    auto& slot = plans[static_cast<size_t>(log2)];
    if (!slot) slot = BuildPlan(log2, true);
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
    float* s = scratch.Reserve(2 * int64_t{plan.Size} + kFftPad);
    // The transform with the positive exponent is the forward one with the real and
    // imaginary parts exchanged on the way in and out.
    if (sign > 0) std::swap(re, im);
    BestFftKernels().Forward(plan, re, im, s, s + plan.Size + kFftPad);
}

void SpectrumMagnitudes(const float* x, float* dst, int m)
{
    if (m == 0) {
        dst[0] = std::fabs(x[0]);
        return;
    }
    const TFftPlan& plan = FftPlanFor(m - 1);
    BestFftKernels().RealMagnitudes(plan, x, dst, scratch.Reserve(plan.Scratch));
}
