// The magnitude spectrum of a record and the Hann window.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

#include "wavelib/Engine.h"

namespace {

TSignal* Filled(TWaveData& w, int n, float rate, float value)
{
    TSignal* s = w.AddSignal(n);
    s->SampleRate = rate;
    for (int k = 0; k < n; ++k) s->Data[k] = value;
    return s;
}

// Puts bin full cycles into n samples. A whole number of cycles keeps the energy in that bin and
// its mirror at n - bin, before a window spreads it.
void Cosine(TSignal* s, double bin, int n)
{
    for (int k = 0; k < n; ++k)
        s->Data[k] = float(std::cos(2 * std::numbers::pi * bin * k / n));
}

} // namespace

TEST(Spectrum, ConstantGivesItsSumInBinZeroInPlaceAndIntoAnotherRecord)
{
    for (bool inPlace : {true, false}) {
        SCOPED_TRACE(inPlace);
        TWaveData w;
        TSignal* src = Filled(w, 1024, 1e6f, 1.0f);
        // The separate target starts at 3 samples, so Spectrum has to resize it to 1024.
        TSignal* dst = inPlace ? src : w.AddSignal(3);
        // The size is given as a power of two: 10 means 1024 samples, starting at offset 0. The
        // result is half of that, though the record keeps all 1024 bins.
        EXPECT_EQ(w.Spectrum(dst, src, 10, 0), 512);
        ASSERT_EQ(dst->Count, 1024);
        EXPECT_FLOAT_EQ(dst->Data[0], 1024.0f);
        float rest = 0;
        for (int k = 1; k < 1024; ++k) rest = std::max(rest, std::fabs(dst->Data[k]));
        EXPECT_LT(rest, 1e-3f);
        // The bin width is the rate over the size, 1e6 / 1024. The sample rate is cleared because
        // the axis is now frequency.
        EXPECT_FLOAT_EQ(dst->XStep, 976.5625f);
        EXPECT_EQ(dst->SampleRate, 0.0f);
    }
}

TEST(Spectrum, WindowedOnBinCosineKeepsHalfTheWindowSum)
{
    TWaveData w;
    TSignal* s = Filled(w, 1024, 1e6f, 0);
    Cosine(s, 100, 1024);
    w.HannWindow(s, s, 1024);
    w.Spectrum(s, s, 10, 0);
    // The window weights sum to 1024 - 2 = 1022. A cosine of amplitude 1 splits evenly between
    // bins 100 and 924, giving 511 each.
    EXPECT_NEAR(s->Data[100], 511.0f, 0.01f);
    EXPECT_NEAR(s->Data[1024 - 100], 511.0f, 0.01f);  // the mirrored half
    EXPECT_NEAR(s->Data[99], 256.0f, 0.01f);          // the window's side lobes
    EXPECT_LT(s->Data[97], 0.01f);
}

TEST(Spectrum, SizeFromTheRecordAndRefusedRequests)
{
    TWaveData w;
    TSignal* src = Filled(w, 300, 1000, 1.0f);
    TSignal* dst = w.AddSignal(0);
    EXPECT_EQ(w.Spectrum(dst, src, 0, 0), 128);  // 256 samples, the largest power that fits
    EXPECT_FLOAT_EQ(dst->Data[0], 256.0f);
    EXPECT_FLOAT_EQ(dst->XStep, 1000.0f / 256);
    // A marker value: the refused calls below must leave the target's axis alone, which the check
    // for 7 confirms.
    dst->XStep = 7;
    EXPECT_EQ(w.Spectrum(dst, src, 9, 0), 0);    // 512 > 300
    EXPECT_EQ(w.Spectrum(dst, src, 8, 45), 0);   // 45 + 256 > 300
    EXPECT_EQ(w.Spectrum(dst, src, 8, -1), 0);
    EXPECT_EQ(w.Spectrum(dst, w.AddSignal(0), 0, 0), 0);
    EXPECT_EQ(dst->XStep, 7.0f);
    // The last offset that fits, since 44 + 256 = 300.
    EXPECT_EQ(w.Spectrum(dst, src, 8, 44), 128);
}

TEST(Spectrum, ZerosNanAndInfinityPassWithoutFault)
{
    const float inf = std::numeric_limits<float>::infinity();
    // 3e38 is finite but close to the float limit of about 3.4e38, so weighting and summing it
    // overflows to infinity.
    for (float v : {0.0f, std::nanf(""), inf, -inf, 3e38f}) {
        SCOPED_TRACE(v);
        TWaveData w;
        TSignal* s = Filled(w, 64, 100, v);
        w.HannWindow(s, s, 64);
        EXPECT_EQ(w.Spectrum(s, s, 6, 0), 32);
        if (v == 0) {
            for (int k = 0; k < 64; ++k) EXPECT_EQ(s->Data[k], 0.0f);
        }
        // Comparing NaN with zero yields false, so this form accepts NaN where a check for >= 0
        // would fail.
        for (int k = 0; k < 64; ++k) EXPECT_FALSE(s->Data[k] < 0);  // NaN or a magnitude
    }
}

TEST(HannWindow, EightPointsOfOnes)
{
    TWaveData w;
    TSignal* s = Filled(w, 8, 1, 1.0f);
    w.HannWindow(s, s, 8);
    // The first half is 1 - cos(2 * pi * k / 8), for example 1 - 0.70711 = 0.29289 at k = 1. The
    // second half mirrors it, so the peak of 2 does not appear.
    const float want[8] = {0, 0.29289f, 1, 1.70711f, 1.70711f, 1, 0.29289f, 0};
    for (int k = 0; k < 8; ++k) EXPECT_NEAR(s->Data[k], want[k], 1e-5f) << k;
}

TEST(HannWindow, IntoAnotherRecordAcrossSizesAndAfterRelease)
{
    TWaveData w;
    TSignal* src = Filled(w, 8, 1, 2.0f);
    TSignal* dst = w.AddSignal(0);
    w.HannWindow(dst, src, 4);   // table of 4: 0, 1, 2, 1
    ASSERT_EQ(dst->Count, 4);
    EXPECT_FLOAT_EQ(dst->Data[1], 2.0f);
    // Index 2 mirrors index 1 and takes its weight of 1, so 2 * 1 = 2.
    EXPECT_FLOAT_EQ(dst->Data[2], 2.0f);
    EXPECT_FLOAT_EQ(src->Data[1], 2.0f);
    // A count of zero releases the table and needs no records.
    w.HannWindow(nullptr, nullptr, 0);
    w.HannWindow(src, src, 8);   // rebuilt at 8 after the release
    EXPECT_NEAR(src->Data[1], 2 * 0.29289f, 1e-5f);
}

TEST(HannWindow, OddShortOrOversizedCountsLeaveTheDataUnchanged)
{
    // In turn: odd, too short, zero, negative, and more than the 8 samples held.
    for (int n : {7, 2, 0, -4, 10}) {
        SCOPED_TRACE(n);
        TWaveData w;
        TSignal* s = Filled(w, 8, 1, 1.0f);
        w.HannWindow(s, s, n);
        for (int k = 0; k < 8; ++k) EXPECT_EQ(s->Data[k], 1.0f);
    }
}
