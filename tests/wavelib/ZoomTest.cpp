// Horizontal zoom and scroll of a record and the scroll bar kept in step with it.
#include <QScrollBar>
#include <vector>

#include "platform/Tag.h"
#include "tests/wavelib/PlotFixture.h"

// The record's box is 500 columns wide and ScaleX counts samples per column, so the window covers
// 500 x ScaleX samples; the expected numbers below follow from that.
class Zoom : public PlotTest {
protected:
    void SetUp() override { MakePlot(560, 260); }
    TSignal* Record(int n, float scaleX = 1, int32_t first = 0)
    {
        TSignal* s = Signal(n, {0, 0, 500, 200});
        s->SampleRate = 1024;
        s->ScaleX = scaleX;
        s->FirstSample = first;
        return s;
    }
    // Each step starts from the scale the previous one left in the signal, so the order of the
    // results matters. Mode 1 zooms in, 0 zooms out, 2 only refreshes.
    std::vector<float> Ladder(TSignal* s, int mode, int steps)
    {
        std::vector<float> scales;
        for (int i = 0; i < steps; ++i) {
            engine.onScaleX(s, mode, nullptr);
            scales.push_back(s->ScaleX);
        }
        return scales;
    }
    QScrollBar bar{Qt::Horizontal};
};

// Halving 0.125 would give 0.0625, below the floor of 50 / 500 = 0.1; the repeated 0.1 shows that
// a further step stays there.
TEST_F(Zoom, ZoomInHalvesDownToFiftySamplesPerWidth)
{
    TSignal* s = Record(10000);
    EXPECT_EQ(Ladder(s, 1, 5), std::vector<float>({0.5f, 0.25f, 0.125f, 0.1f, 0.1f}));
}

// Doubling 16 would give 32, but 10000 samples fill 500 columns at 20, so the scale stops there.
TEST_F(Zoom, ZoomOutDoublesUntilWholeSignalFits)
{
    TSignal* s = Record(10000);
    EXPECT_EQ(Ladder(s, 0, 6), std::vector<float>({2, 4, 8, 16, 20, 20}));
    EXPECT_EQ(s->FirstSample, 0);
}

// The middle is 50000 + 250 = 50250, and 50250 - 250 x 2 = 49750. The same sum gives -150 for the
// second case, raised to 1, and 99150 for the third, lowered to 100000 - 1000 = 99000.
TEST_F(Zoom, ZoomOutKeepsMiddleSampleUnlessClamped)
{
    struct Case {
        const char* name;
        int32_t first;
        int32_t expected;
    } cases[] = {
        {"middle sample 50250 stays under column 250", 50000, 49750},
        {"start clamps to one", 100, 1},
        {"end clamps to the last window", 99400, 99000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TSignal* s = Record(100000, 1, c.first);
        engine.onScaleX(s, 0, nullptr);
        EXPECT_EQ(s->ScaleX, 2.0f);
        EXPECT_EQ(s->FirstSample, c.expected);
    }
}

// 300 samples over 500 columns give 0.6. At the initial scale of 1 the record would end well
// before column 498.
TEST_F(Zoom, RefreshFitsShortSignalAndDraws)
{
    TSignal* s = Record(300, 1, 40);
    engine.onScaleX(s, 2, nullptr);
    EXPECT_FLOAT_EQ(s->ScaleX, 0.6f);
    EXPECT_EQ(s->FirstSample, 0);
    EXPECT_TRUE(RowsOf(498, kTrace));  // the fitted trace reaches the right end
}

// The mark is in seconds: 5000 / 1024 s at 1024 Hz is sample 5000, which lies 251 columns after
// 4749. Sample 128 is too close to the start to be centred, so the window begins at 0.
TEST_F(Zoom, ZoomInCentresTheMarker)
{
    struct Case {
        const char* name;
        float mark;
        int32_t first;
        int32_t column;
    } cases[] = {
        {"mid-record", 5000.0f / 1024, 4749, 251},
        {"near the start", 128.0f / 1024, 0, 128},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TSignal* s = Record(10000, 2, 0);
        engine.MarkValue = c.mark;
        engine.onScaleX(s, 1, nullptr);
        EXPECT_EQ(s->ScaleX, 1.0f);
        EXPECT_EQ(s->FirstSample, c.first);
        EXPECT_EQ(engine.Xvis, c.column);
    }
}

TEST_F(Zoom, ScrollBarFollowsZoomRatio)
{
    TSignal* whole = Record(300);
    engine.onScaleX(whole, 2, &bar);
    EXPECT_EQ(bar.maximum(), 1000);
    EXPECT_EQ(bar.value(), 0);

    TSignal* s = Record(10000, 2, 4500);
    engine.onScaleX(s, 2, &bar);
    EXPECT_EQ(bar.maximum(), 90);
    EXPECT_EQ(bar.value(), 41);  // 81 x 4500 / 9000 = 40.5, rounded away from zero
    EXPECT_EQ(bar.singleStep(), 1);

    // The way back: the bar's maximum must give the last full window, 10000 - 500 x 2 = 9000.
    bar.setValue(90);
    engine.onScroll(s, &bar);
    EXPECT_EQ(s->FirstSample, 9000);
}

TEST_F(Zoom, BarWrittenOnlyWhenRatioChangesAndEnabled)
{
    TSignal* s = Record(10000, 2, 4500);
    engine.onScaleX(s, 2, &bar);
    bar.setValue(60);  // the user's thumb
    engine.onScaleX(s, 2, &bar);
    EXPECT_EQ(bar.value(), 60);

    bar.setEnabled(false);
    s->ScaleX = 4;
    engine.onScaleX(s, 2, &bar);
    EXPECT_EQ(bar.maximum(), 90);
}

TEST_F(Zoom, GuardHidesEngineWritesFromScroll)
{
    TSignal* s = Record(10000, 2, 4500);
    std::vector<int> tagsSeen;
    QObject::connect(&bar, &QScrollBar::valueChanged, [&] { tagsSeen.push_back(Tag(&bar)); });
    engine.onScaleX(s, 2, &bar);
    // Without a recorded change the loop below would pass while checking nothing.
    ASSERT_FALSE(tagsSeen.empty());
    for (int t : tagsSeen) EXPECT_EQ(t, 1);
    EXPECT_EQ(Tag(&bar), 0);

    // With the tag raised by hand, onScroll must take the move for the engine's own and leave
    // FirstSample alone.
    SetTag(&bar, 1);
    bar.setValue(90);
    engine.onScroll(s, &bar);
    EXPECT_EQ(s->FirstSample, 4500);
}

TEST_F(Zoom, NothingWithoutCanvasOrSignal)
{
    TSignal* s = Record(10000);
    // The null signal is tried while the canvas is still set, so each guard is tested by itself.
    engine.onScaleX(nullptr, 1, &bar);
    engine.Canv = nullptr;
    engine.onScaleX(s, 1, &bar);
    EXPECT_EQ(s->ScaleX, 1.0f);
    EXPECT_EQ(bar.maximum(), 99);  // QScrollBar's own default: never written
}
