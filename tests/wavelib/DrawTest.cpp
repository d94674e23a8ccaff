// Trace rendering on a real image: min/max bars, steps, clamping, the derived vertical
// scale and the cases that must leave the image alone.
#include <QImage>
#include <cmath>
#include <limits>
#include <vector>

#include "dsp/ColumnScan.h"
#include "tests/wavelib/PlotFixture.h"

namespace {

// Ten rows per unit with the zero row at 100 on a 200-row rectangle.
void FixScale(TSignal* s)
{
    // Values other than a fresh record's 0 and 32769 keep DrawLine from deriving its own scale and
    // centre. A value v then lands on row 100 - v / 0.1.
    s->ScaleY = 0.1f;
    s->ZeroY = 100;
}

} // namespace

class DrawLine : public PlotTest {};

TEST_F(DrawLine, ZoomedOutColumnsShowMinMaxOfTheirSamples)
{
    TSignal* s = Signal(1000, {10, 0, 310, 200});
    FixScale(s);
    s->ScaleX = 4;
    s->Data[401] = 2.0f;   // column 101 covers samples 400..404
    s->Data[402] = -1.5f;
    engine.DrawLine(s);

    EXPECT_FALSE(RowsOf(10, kTrace));  // column Left only sets the start row
    // Column i takes samples 4(i - 1) to 4i, so column 249 ends at sample 996. Column 250 would
    // need sample 1000, one past the last, and stays blank.
    for (int i = 1; i <= 249; ++i) ASSERT_TRUE(RowsOf(10 + i, kTrace)) << i;
    EXPECT_FALSE(RowsOf(10 + 250, kTrace));
    EXPECT_EQ(RowsOf(10 + 100, kTrace), std::make_pair(100, 100));
    // 2.0 lies 20 rows above the zero row and -1.5 lies 15 below it, so the bar runs from 80 to
    // 115.
    EXPECT_EQ(RowsOf(10 + 101, kTrace), std::make_pair(80, 115));
    // The next column starts from the last sample of the previous one.
    EXPECT_EQ(RowsOf(10 + 102, kTrace), std::make_pair(100, 100));
}

TEST_F(DrawLine, ZoomedInRepeatsSamplesAsJoinedSteps)
{
    TSignal* s = Signal(50, {0, 0, 300, 200});
    FixScale(s);
    // A quarter of a sample per column: sample k fills columns 4k to 4k + 3.
    s->ScaleX = 0.25f;
    s->Data[1] = 3.0f;  // columns 4..7
    engine.DrawLine(s);
    EXPECT_EQ(RowsOf(3, kTrace), std::make_pair(100, 100));
    // The first column of a new sample also covers the way from the old level, here row 100 up to
    // 70, so the steps stay joined.
    EXPECT_EQ(RowsOf(4, kTrace), std::make_pair(70, 100));  // the rise
    EXPECT_EQ(RowsOf(5, kTrace), std::make_pair(70, 70));
    EXPECT_EQ(RowsOf(7, kTrace), std::make_pair(70, 70));
    EXPECT_EQ(RowsOf(8, kTrace), std::make_pair(70, 100));  // the fall
    EXPECT_FALSE(RowsOf(200, kTrace));  // 50 samples end at column 199
}

TEST_F(DrawLine, OutOfScaleAndNonFiniteSamplesStayInsideRect)
{
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* name;
        float scaleY;
        float a, b;
    } cases[] = {
        {"huge", 0.1f, 1e30f, -1e30f},
        {"infinities, derived scale", 0, inf, -inf},
        {"nan and -inf, derived scale", 0, nan, -inf},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one image; without this fill, pixels of the previous trace could satisfy
        // the edge checks below.
        image.Bitmap().fill(kBack);
        const TRectI r{20, 30, 220, 180};
        TSignal* s = Signal(400, r);
        s->ScaleY = c.scaleY;
        s->ScaleX = 2;
        // Runs of ten samples alternate, b first. At two samples per column each run is about five
        // columns wide, so both extremes get columns of their own.
        for (int i = 0; i < 400; ++i) s->Data[i] = (i / 10) % 2 ? c.a : c.b;
        engine.DrawLine(s);
        EXPECT_EQ(PaintedOutside(r), 0);
        EXPECT_TRUE(std::isfinite(s->ScaleY) && s->ScaleY > 0);
        bool top = false, bottom = false;
        for (int x = r.Left; x < r.Right; ++x) {
            top = top || Px(x, r.Top) == kTrace;
            // Row Bottom counts as part of the rectangle: clamped values may land on it while
            // PaintedOutside still reports 0.
            bottom = bottom || Px(x, r.Bottom) == kTrace;
        }
        EXPECT_TRUE(top);
        if (!std::isnan(c.a)) {
            EXPECT_TRUE(bottom);
        }
    }
}

TEST_F(DrawLine, FreshRecordDerivesScaleAndResolvesCentreOnce)
{
    TSignal* s = Signal(5, {0, 10, 300, 210});
    const float v[] = {-3.7f, 0.5f, 1.2f, 0.0f, -1.0f};
    std::copy(v, v + 5, s->Data);
    engine.DrawLine(s);
    EXPECT_FLOAT_EQ(s->ScaleY, 0.04f);  // 2 x NiceCeil(3.7) over 200 rows
    EXPECT_EQ(s->ZeroY, 110.0f);
    // The middle would now be (10 + 100) / 2 = 55, but the first draw already stored 110 in ZeroY,
    // and a stored centre is kept.
    s->Rect.Bottom = 100;
    engine.DrawLine(s);
    EXPECT_EQ(s->ZeroY, 110.0f);

    TSignal* zeros = Signal(10, {0, 10, 300, 210});
    engine.DrawLine(zeros);
    // An all-zero record has no peak to derive from, since NiceCeil(0) is 0; the scale becomes 1
    // rather than 0.
    EXPECT_EQ(zeros->ScaleY, 1.0f);

    TSignal* fixed = Signal(5, {0, 10, 300, 210});
    std::copy(v, v + 5, fixed->Data);
    fixed->ScaleY = 0.5f;  // a scale set by the controls is kept
    engine.DrawLine(fixed);
    EXPECT_EQ(fixed->ScaleY, 0.5f);
}

TEST_F(DrawLine, NothingDrawnWithoutWidthOrColour)
{
    const QImage before = image.Bitmap().copy();
    TSignal* flat = Signal(100, {50, 0, 50, 200});
    flat->Data[3] = 1;
    engine.DrawLine(flat);
    // With Left equal to Right the draw ends before it resolves anything, so the record keeps its
    // unset values and can still derive them later.
    EXPECT_EQ(flat->ZeroY, 32769.0f);
    EXPECT_EQ(flat->ScaleY, 0.0f);

    TSignal* noColour = Signal(100, {0, 0, 300, 200}, 0);
    noColour->Data[3] = 1;
    engine.DrawLine(noColour);
    engine.DrawOver(noColour, nullptr);
    EXPECT_EQ(image.Bitmap(), before);
}

TEST_F(DrawLine, TraceStopsAtLastSampleAndPenColourIsSelectable)
{
    engine.PenColor = 0xFF00FF00;
    TSignal* s = Signal(1000, {0, 0, 300, 200}, kPenColour);
    FixScale(s);
    // Samples 900 to 999 remain, one per column, so the trace ends at column 99.
    s->FirstSample = 900;
    engine.DrawLine(s);
    EXPECT_TRUE(RowsOf(99, 0xFF00FF00));
    EXPECT_FALSE(RowsOf(100, 0xFF00FF00));
}

// Columns left of the first sample of a view scrolled before it show nothing; the
// column of sample 0 starts the trace, and each column after joins its sample to the one
// before.
TEST_F(DrawLine, AViewScrolledBeforeTheFirstSampleStartsAtIt)
{
    TSignal* s = Signal(1000, {0, 0, 300, 200});
    FixScale(s);
    for (int i = 0; i < s->Count; ++i) s->Data[i] = 0.5f * float(i % 50);
    s->FirstSample = -20;
    engine.DrawLine(s);
    for (int x = 0; x <= 20; ++x) EXPECT_FALSE(RowsOf(x, kTrace)) << x;
    // Column 20 holds sample 0 and only sets the start row. Column 21 joins it, at row 100, to
    // sample 1, whose 0.5 lies on row 95.
    EXPECT_EQ(RowsOf(21, kTrace), std::make_pair(95, 100));
    EXPECT_EQ(RowsOf(22, kTrace), std::make_pair(90, 95));
    // Sample 279 is 14.5, or 145 rows above zero and beyond the rectangle, yet its column still
    // shows the clamped trace.
    EXPECT_TRUE(RowsOf(299, kTrace));
}

TEST_F(DrawLine, OverlaysTakeTheReferenceFrame)
{
    TSignal* ref = Signal(100, {5, 20, 105, 120});
    ref->ScaleY = 0.5f;
    ref->ZeroY = 70;
    ref->ScaleX = 0.5f;
    ref->FirstSample = 7;
    TSignal* own = Signal(100, {0, 0, 10, 10});
    own->ScaleY = 2;
    own->ZeroY = 40;
    // DrawOverY writes the reference's rectangle and horizontal view into the record but leaves
    // its vertical scale and zero; DrawOver below replaces those too.
    engine.DrawOverY(own, ref);
    EXPECT_EQ(own->Rect.Left, 5);
    EXPECT_EQ(own->Rect.Bottom, 120);
    EXPECT_EQ(own->ScaleX, 0.5f);
    EXPECT_EQ(own->FirstSample, 7);
    EXPECT_EQ(own->ZeroY, 40.0f);
    engine.DrawOver(own, ref);
    EXPECT_EQ(own->ZeroY, 70.0f);
    EXPECT_EQ(own->ScaleY, 0.5f);
}

TEST_F(DrawLine, ClearWithoutRecordFillsEveryRectangleWithMargins)
{
    engine.MarginLeft = 4;
    engine.MarginBottom = 3;
    Signal(1, {10, 10, 50, 50});
    Signal(1, {100, 100, 150, 150});
    engine.Xvis = 12;
    // A null record clears the rectangles of all records, each widened by the margins: the first
    // spans columns 6 to 50 and rows down to 53.
    engine.ClearImg(nullptr, 0xFF123456);
    EXPECT_EQ(Px(6, 10), 0xFF123456u);
    EXPECT_EQ(Px(50, 53), 0xFF123456u);
    EXPECT_EQ(Px(5, 10), kBack);
    EXPECT_EQ(Px(150, 153), 0xFF123456u);
    EXPECT_EQ(Px(80, 80), kBack);
    EXPECT_EQ(engine.Xvis, -1);
    EXPECT_TRUE(engine.Cleared);
}

TEST(NiceCeil, NextFiveUnitsOfSecondDigit)
{
    // The result lies strictly above a positive input, so 40 gives 45 and 1.0 gives 1.5. The
    // extremes are bounded: 1e-31 gives 0 and 1e25 gives 1.5e20.
    const std::pair<float, float> cases[] = {
        {37, 40}, {40, 45}, {3.7f, 4.0f}, {0.37f, 0.40f}, {9.99f, 10.0f}, {1.0f, 1.5f},
        {0, 0}, {-5, 0}, {1e-31f, 0}, {1e25f, 1.5e20f}, {0.0123f, 0.015f}};
    for (auto [x, expected] : cases) EXPECT_FLOAT_EQ(NiceCeil(x), expected) << x;
    EXPECT_EQ(NiceCeil(std::numeric_limits<float>::quiet_NaN()), 0.0f);
}

TEST(ColumnMinMax, IgnoresNaNAtAnyPositionOfLongRuns)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (int n : {1, 7, 16, 37, 1000}) {
        std::vector<float> v(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) v[size_t(i)] = float((i * 7) % 11) - 5;  // -5 .. 5
        // The NaN may replace an extreme. For n = 7 the values are -5, 2, -2, 5, 1, -3, 4: a NaN
        // at index 0 makes the minimum -3, one at index 3 makes the maximum 4.
        for (int at : {0, n / 2, n - 1}) {
            std::vector<float> w = v;
            w[size_t(at)] = nan;
            float lo, hi, refLo = 1e30f, refHi = -1e30f;
            // Comparisons with NaN are false, so this plain loop skips it and serves as the
            // reference.
            for (float x : w) {
                if (x < refLo) refLo = x;
                if (x > refHi) refHi = x;
            }
            ColumnMinMax(w.data(), n, lo, hi);
            // The only sample is NaN, so the range stays empty with lo above hi; the reference's
            // 1e30 start values would not match these infinities.
            if (n == 1) {
                EXPECT_EQ(lo, std::numeric_limits<float>::infinity());
                EXPECT_EQ(hi, -std::numeric_limits<float>::infinity());
            } else {
                EXPECT_EQ(lo, refLo) << n << " " << at;
                EXPECT_EQ(hi, refHi) << n << " " << at;
            }
        }
    }
}
