// The complex FFT and the real-input magnitudes against an independent double-precision
// reference, for every instruction-set build this processor runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdint>
#include <numbers>
#include <random>
#include <vector>

#include "dsp/Fft.h"
#include "dsp/FftPlan.h"
#include "dsp/Window.h"

namespace {

using Cd = std::complex<double>;

std::vector<Cd> DirectDft(const std::vector<Cd>& x, int sign)
{
    const size_t n = x.size();
    std::vector<Cd> out(n);
    for (size_t k = 0; k < n; ++k) {
        Cd sum = 0;
        for (size_t j = 0; j < n; ++j)
            sum += x[j] * std::polar(1.0, sign * 2 * std::numbers::pi * double(k * j % n) / double(n));
        out[k] = sum;
    }
    return out;
}

// Textbook recursive radix-2 in double, for sizes where the direct sum is too slow.
void Recursive(std::vector<Cd>& x)
{
    const size_t n = x.size();
    if (n == 1) return;
    std::vector<Cd> even(n / 2), odd(n / 2);
    for (size_t k = 0; k < n / 2; ++k) {
        even[k] = x[2 * k];
        odd[k] = x[2 * k + 1];
    }
    Recursive(even);
    Recursive(odd);
    for (size_t k = 0; k < n / 2; ++k) {
        const Cd t = std::polar(1.0, -2 * std::numbers::pi * double(k) / double(n)) * odd[k];
        x[k] = even[k] + t;
        x[k + n / 2] = even[k] - t;
    }
}

std::vector<float> Random(size_t n, unsigned seed)
{
    std::mt19937 gen(seed);
    std::uniform_real_distribution<float> d(-1, 1);
    std::vector<float> v(n);
    for (float& x : v) x = d(gen);
    return v;
}

// Largest error relative to the largest reference magnitude.
template <class Get>
double RelativeError(const std::vector<Cd>& ref, Get got)
{
    double peak = 0, err = 0;
    for (size_t k = 0; k < ref.size(); ++k) {
        peak = std::max(peak, std::abs(ref[k]));
        err = std::max(err, std::abs(got(k) - ref[k]));
    }
    return err / peak;
}

// Largest error of magnitudes against the reference's, relative to the largest.
double MagnitudeError(const std::vector<Cd>& ref, const std::vector<float>& got)
{
    double peak = 0, err = 0;
    for (size_t k = 0; k < ref.size(); ++k) {
        peak = std::max(peak, std::abs(ref[k]));
        err = std::max(err, std::abs(got[k] - std::abs(ref[k])));
    }
    return err / peak;
}

std::vector<const TFftKernels*> Builds()
{
    const TFftKernels* k[3];
    const int n = AvailableFftKernels(k);
    return {k, k + n};
}

} // namespace

TEST(Fft, ReferenceAgreesWithTheDirectSum)
{
    const std::vector<float> re = Random(64, 1), im = Random(64, 2);
    std::vector<Cd> x(64);
    for (size_t k = 0; k < 64; ++k) x[k] = {re[k], im[k]};
    const std::vector<Cd> direct = DirectDft(x, -1);
    Recursive(x);
    EXPECT_LT(RelativeError(direct, [&](size_t k) { return x[k]; }), 1e-12);
}

TEST(Fft, ComplexTransformMatchesTheDirectSumInBothDirections)
{
    for (int m : {1, 2, 3, 4, 5, 6, 9, 10}) {
        const size_t n = size_t{1} << m;
        for (int sign : {-1, +1}) {
            SCOPED_TRACE(testing::Message() << "m " << m << " sign " << sign);
            std::vector<float> re = Random(n, m), im = Random(n, m + 100);
            std::vector<Cd> x(n);
            for (size_t k = 0; k < n; ++k) x[k] = {re[k], im[k]};
            const std::vector<Cd> ref = DirectDft(x, sign);
            FFT(m, re.data(), im.data(), sign);
            EXPECT_LT(RelativeError(ref, [&](size_t k) { return Cd(re[k], im[k]); }), 2e-6);
        }
    }
}

TEST(Fft, EveryBuildMatchesTheReference)
{
    for (const TFftKernels* build : Builds()) {
        for (int m : {1, 2, 5, 8, 11, 16}) {
            SCOPED_TRACE(testing::Message() << build->Name << " m " << m);
            const TFftPlan& plan = FftPlanFor(m);
            const size_t n = size_t(plan.Size);
            std::vector<float> re = Random(n, 7), im = Random(n, 8), tr(n), ti(n);
            std::vector<Cd> ref(n);
            for (size_t k = 0; k < n; ++k) ref[k] = {re[k], im[k]};
            Recursive(ref);
            build->Forward(plan, re.data(), im.data(), tr.data(), ti.data());
            EXPECT_LT(RelativeError(ref, [&](size_t k) { return Cd(re[k], im[k]); }), 2e-6);
        }
    }
}

// Up to a record that leaves the last-level cache, whose plan takes radix 8 at every
// long stride.
TEST(Fft, RealMagnitudesOfEveryBuildMatchTheReferenceInPlace)
{
    for (int m : {1, 2, 3, 6, 10, 15, 18, 22}) {
        const size_t n = size_t{1} << m;
        const TFftPlan& plan = FftPlanFor(m - 1);
        const std::vector<float> input = Random(n, unsigned(m));
        std::vector<Cd> ref(input.begin(), input.end());
        Recursive(ref);
        std::vector<float> scratch(size_t(plan.Scratch));
        for (const TFftKernels* build : Builds()) {
            SCOPED_TRACE(testing::Message() << build->Name << " m " << m);
            std::vector<float> x = input;
            build->RealMagnitudes(plan, x.data(), x.data(), scratch.data());
            EXPECT_LT(MagnitudeError(ref, x), 2e-6);
        }
    }
}

// Samples on every 16-byte boundary of a cache line (records come from calloc): the
// 1 K transform reads them by a different path for each.
TEST(Fft, RealMagnitudesOfEveryBuildMatchTheReferenceAtAnyBoundary)
{
    const int m = 10;
    const size_t n = size_t{1} << m;
    const TFftPlan& plan = FftPlanFor(m - 1);
    const std::vector<float> samples = Random(n, 11);
    std::vector<Cd> ref(samples.begin(), samples.end());
    Recursive(ref);
    std::vector<float> buffer(n + 32), got(n), scratch(size_t(plan.Scratch));
    const auto at = reinterpret_cast<uintptr_t>(buffer.data());
    float* line = buffer.data() + (64 - at % 64) % 64 / sizeof(float);
    for (const TFftKernels* build : Builds())
        for (int offset : {0, 4, 8, 12}) {
            SCOPED_TRACE(testing::Message() << build->Name << " offset " << offset);
            std::copy(samples.begin(), samples.end(), line + offset);
            build->RealMagnitudes(plan, line + offset, got.data(), scratch.data());
            EXPECT_LT(MagnitudeError(ref, got), 2e-6);
        }
}

// The two-pass form that long records take, on sizes small enough for the reference:
// both the even and the odd split, and the smallest one the passes allow.
TEST(Fft, SplitRealMagnitudesOfEveryBuildMatchTheReference)
{
    for (const TFftKernels* build : Builds()) {
        for (int m : {8, 11, 16, 17}) {
            SCOPED_TRACE(testing::Message() << build->Name << " m " << m);
            const size_t n = size_t{1} << m;
            const TFftPlan& plan = SplitFftPlanFor(m - 1);
            ASSERT_GT(plan.Cols, 0);
            std::vector<float> x = Random(n, unsigned(m) + 50), scratch(size_t(plan.Scratch));
            std::vector<Cd> ref(x.begin(), x.end());
            Recursive(ref);
            build->RealMagnitudes(plan, x.data(), x.data(), scratch.data());
            EXPECT_LT(MagnitudeError(ref, x), 2e-6);
        }
    }
}

// A strong windowed tone over weak noise, as a long record's spectrum often is: in
// float, the last additions of the two-pass form and its unpack err by a float step of
// the tone's size, also in the weak bins mirrored from it (7e-10 of the peak in rms
// here); the form keeps those steps in double and stays well below that.
TEST(Fft, SplitFormStaysAccurateBesideAStrongToneInEveryBuild)
{
    const int m = 17;
    const size_t n = size_t{1} << m;
    std::vector<float> x = Random(n, 5);
    for (size_t i = 0; i < n; ++i)
        x[i] = float(std::sin(2 * std::numbers::pi * 100.3 * double(i) / double(n))) + 1e-3f * x[i];
    ApplyHann(x.data(), int(n));
    std::vector<Cd> ref(x.begin(), x.end());
    Recursive(ref);
    double peak = 0;
    for (const Cd& v : ref) peak = std::max(peak, std::abs(v));
    const TFftPlan& plan = SplitFftPlanFor(m - 1);
    for (const TFftKernels* build : Builds()) {
        SCOPED_TRACE(build->Name);
        std::vector<float> got(n), scratch(size_t(plan.Scratch));
        build->RealMagnitudes(plan, x.data(), got.data(), scratch.data());
        double sum = 0;
        for (size_t k = 0; k < n; ++k) sum += std::pow(got[k] - std::abs(ref[k]), 2);
        EXPECT_LT(std::sqrt(sum / double(n)) / peak, 5.5e-10);
    }
}

TEST(Fft, OutOfRangeSizesLeaveTheDataAlone)
{
    float re[2] = {1, 2}, im[2] = {3, 4};
    for (int m : {-1, 0, 40}) FFT(m, re, im, -1);
    EXPECT_EQ(re[0], 1);
    EXPECT_EQ(re[1], 2);
    EXPECT_EQ(im[0], 3);
    EXPECT_EQ(im[1], 4);
}

// A tone whose bin squares past the float range while its parts stay below the guard's
// limit: the vector forms hand the whole spectrum to the guarded one, which must still
// give every bin right (at 1 K the transform arrives halved and is scaled back).
TEST(Fft, BinsSquaringPastTheFloatRangeStayRightInEveryBuild)
{
    for (const TFftKernels* build : Builds()) {
        for (int m : {10, 12}) {
            SCOPED_TRACE(testing::Message() << build->Name << " m " << m);
            const size_t n = size_t{1} << m;
            const TFftPlan& plan = FftPlanFor(m - 1);
            // Bin 37 at 1.2e19 (squared 1.44e38), each part 8.5e18.
            std::vector<float> x = Random(n, 9), scratch(size_t(plan.Scratch));
            const double a = 2 * 1.2e19 / double(n);
            for (size_t i = 0; i < n; ++i)
                x[i] = float(a * std::cos(2 * std::numbers::pi * 37 * double(i) / double(n) + std::numbers::pi / 4)) +
                       1e12f * x[i];
            std::vector<Cd> ref(x.begin(), x.end());
            Recursive(ref);
            build->RealMagnitudes(plan, x.data(), x.data(), scratch.data());
            EXPECT_LT(MagnitudeError(ref, x), 2e-6);
        }
    }
}

// Samples whose squares leave the float range still give finite magnitudes, whichever
// path a bin takes in a build (the vector blocks hand such bins to the guarded form).
TEST(Fft, HugeSamplesGiveFiniteMagnitudesInEveryBuild)
{
    for (const TFftKernels* build : Builds()) {
        SCOPED_TRACE(build->Name);
        const int m = 10;
        const TFftPlan& plan = FftPlanFor(m - 1);
        std::vector<float> x = Random(size_t{1} << m, 3), scratch(size_t(plan.Scratch));
        for (size_t k = 0; k < x.size(); k += 97) x[k] = 3e30f;
        build->RealMagnitudes(plan, x.data(), x.data(), scratch.data());
        for (size_t k = 0; k < x.size(); ++k) ASSERT_TRUE(std::isfinite(x[k])) << "bin " << k;
    }
}
