// Records: creation, resizing and the min/max and mean statistics.
#include <gtest/gtest.h>

#include <vector>

#include "wavelib/Engine.h"

TEST(Records, NewRecordDefaultsAndList)
{
    TWaveData w;
    TSignal* empty = w.AddSignal(0);
    TCompSignal comp = w.AddCompSignal(3);
    EXPECT_EQ(empty->Data, nullptr);
    EXPECT_EQ(empty->Count, 0);
    EXPECT_EQ(empty->ScaleX, 1.0f);
    EXPECT_EQ(empty->ZeroY, 32769.0f);
    EXPECT_EQ(empty->Color, 0u);
    // Both parts of the complex record are entries of their own in Waves, Re before Im, so two
    // calls make three records. The assertion stops the test before an index could run past the
    // list.
    ASSERT_EQ(w.nWaves(), 3);
    EXPECT_EQ(w.Waves[0], empty);
    EXPECT_EQ(w.Waves[1], comp.Re);
    EXPECT_EQ(w.Waves[2], comp.Im);
    EXPECT_EQ(comp.Im->Count, 3);
}

TEST(Records, SetLengthKeepsLeadingSamplesAndZeroFillsGrowth)
{
    TWaveData w;
    TSignal* s = w.AddSignal(0);
    w.SetLength(s, 5);
    ASSERT_EQ(s->Count, 5);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(s->Data[i], 0.0f);
    for (int i = 0; i < 5; ++i) s->Data[i] = float(i + 1);
    // Shrinking to 3 and growing to 6 shows that the dropped samples 4 and 5 do not come back: the
    // new places hold zeros.
    w.SetLength(s, 3);
    w.SetLength(s, 6);
    ASSERT_EQ(s->Count, 6);
    const float expected[] = {1, 2, 3, 0, 0, 0};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(s->Data[i], expected[i]) << i;
    w.SetLength(s, 0);
    EXPECT_EQ(s->Count, 0);
    w.SetLength(nullptr, 4);  // no record: nothing happens
}

TEST(Records, SetCompLengthResizesBothAndCopiesAxis)
{
    TWaveData w;
    TCompSignal c = w.AddCompSignal(2);
    c.Re->SampleRate = 1e6f;
    c.Re->XOrigin = -0.5;
    w.SetCompLength(c, 2);  // same length: Im untouched
    EXPECT_EQ(c.Im->SampleRate, 0.0f);
    // Only a real change of length copies the axis from Re to Im, which is why Im's rate was still
    // 0 after the call above.
    w.SetCompLength(c, 10);
    EXPECT_EQ(c.Re->Count, 10);
    EXPECT_EQ(c.Im->Count, 10);
    EXPECT_EQ(c.Im->SampleRate, 1e6f);
    EXPECT_EQ(c.Im->XOrigin, -0.5);
}

TEST(Records, CalcMinMaxOverVisibleRangeAndClampedEnd)
{
    TWaveData w;
    TSignal* s = w.AddSignal(1000);
    s->FirstSample = 100;
    s->ScaleX = 2.0f;
    s->Rect = {20, 0, 320, 100};
    s->Data[99] = -50;   // just before the view
    s->Data[700] = 50;   // just after it
    s->Data[100] = -7;
    s->Data[699] = 9;
    // With 0, 0 the visible range is scanned: 300 columns of 2 samples from sample 100, so 100 to
    // 699. The plot starts at column 20, so taking Right as its width would reach sample 739 and
    // find the 50.
    w.CalcMinMax(s, 0, 0);
    EXPECT_EQ(s->MinValue, -7);
    EXPECT_EQ(s->MaxValue, 9);

    s->Data[999] = 80;
    w.CalcMinMax(s, 500, 5000);  // end beyond Count scans to the last sample
    EXPECT_EQ(s->MaxValue, 80);

    // Nothing is scanned, so the starting values stay, with the minimum above the maximum.
    w.CalcMinMax(s, 10, 5);  // empty range
    EXPECT_EQ(s->MinValue, 1e30f);
    EXPECT_EQ(s->MaxValue, -1e30f);
}

TEST(Records, CalcMeanOfRange)
{
    TWaveData w;
    TSignal* s = w.AddSignal(4);
    const float v[] = {1, 2, 3, 10};
    std::copy(v, v + 4, s->Data);
    // The end is exclusive: 1, 2 and 3 average 2, while counting the 10 as well would give 4.
    EXPECT_FLOAT_EQ(w.CalcMean(s, 0, 3), 2.0f);
    EXPECT_FLOAT_EQ(s->Mean, 2.0f);
}

TEST(Records, TheViewIsWhatThePlotShows)
{
    TSignal sig;
    std::vector<float> data(1000, 0.0f);
    sig.Data = data.data();
    sig.Count = 1000;
    sig.Rect = {0, 0, 200, 100};
    // The plot is 200 columns wide, so first 100 at scale 2 shows 400 samples, while first 900 has
    // only 100 left. A start of -5 moves to 0 and still shows 200, and a start past the end gives
    // an empty view at offset 1000.
    const struct {
        int first;
        float scaleX;
        size_t offset, size;
    } cases[] = {
        {0, 5, 0, 1000}, {100, 2, 100, 400}, {900, 2, 900, 100}, {0, 1e9f, 0, 1000},
        {-5, 1, 0, 200}, {2000, 1, 1000, 0}, {10, 0.5f, 10, 100},
    };
    for (const auto& c : cases) {
        sig.FirstSample = c.first;
        sig.ScaleX = c.scaleX;
        const auto view = VisibleSamples(sig);
        EXPECT_EQ(size_t(view.data() - data.data()), c.offset) << c.first << " " << c.scaleX;
        EXPECT_EQ(view.size(), c.size) << c.first << " " << c.scaleX;
    }
}
