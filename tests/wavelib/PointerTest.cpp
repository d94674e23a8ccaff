// Press, move and release over the plot: the marker line, the readout label, the drag
// line and the zoom to a dragged span.
#include <QLabel>
#include <QScrollBar>

#include "platform/Formats.h"
#include "platform/Line.h"
#include "tests/wavelib/PlotFixture.h"

// Drives the engine with press, move and release calls and checks the view, the marker and the
// widgets after them. A press stores the x value under the pointer, moves update the readout and
// the drag line, and the release either zooms or ends a measurement, depending on MouseMode. Mode
// 2 zooms to the dragged span and mode 4 only measures. The release uses the press position kept
// in the engine, so the calls must come in that order.
class Pointer : public PlotTest {
protected:
    void SetUp() override
    {
        MakePlot(560, 260);
        engine.SetCanvas(nullptr, 0, 0, 560, 260, &image, &lineX, &lineY);
        engine.VizirLabel = &label;
        // A fixed size, because the label's expected positions depend on its width and height.
        label.resize(80, 20);
        oldSeparator = formats::DecimalSeparator();
        formats::SetDecimalSeparator('.');
    }
    void TearDown() override { formats::SetDecimalSeparator(oldSeparator); }

    // A time record on a 500-column plot from column 20.
    TSignal* TimeRecord(int n, int32_t first, float scale)
    {
        TSignal* s = Signal(n, {20, 10, 520, 210});
        s->SampleRate = 1e6f;
        s->FirstSample = first;
        s->ScaleX = scale;
        s->ScaleY = 0.001f;
        s->ZeroY = 110;
        s->EdIzm = QStringLiteral("В");
        return s;
    }

    // Declared before the label, so the parent outlives its child when the members are destroyed
    // in reverse order.
    QWidget parent;
    QLabel label{&parent};
    TLine lineX{Qt::Vertical, 0xFFFFFF00, 1, Qt::SolidLine, &image};
    TLine lineY{Qt::Horizontal, 0xFFFFFF00, 1, Qt::SolidLine, &image};
    QScrollBar bar{Qt::Horizontal};
    QChar oldSeparator;
};

TEST_F(Pointer, PressPlacesTheMarkerAtItsXValue)
{
    TSignal* s = TimeRecord(100000, 1000, 2);
    EXPECT_EQ(engine.onMouseDown(300, 50, s), s);
    // Column 300 is 280 columns in: 1000 + 280 * 2 = sample 1560, or 1.56 ms.
    EXPECT_FLOAT_EQ(engine.MarkValue, 1.56e-3f);
    EXPECT_TRUE(lineX.isVisibleTo(&image));
    EXPECT_EQ(lineX.geometry().topLeft(), QPoint(300, 10));
    EXPECT_EQ(lineX.height(), 200);
    EXPECT_FALSE(engine.Dragging) << "no pointer mode set";

    // While the engine is busy a press returns null and leaves the earlier mark alone.
    engine.Busy = true;
    EXPECT_EQ(engine.onMouseDown(100, 50, s), nullptr);
    EXPECT_FLOAT_EQ(engine.MarkValue, 1.56e-3f);
}

TEST_F(Pointer, ZoomDragsSetTheView)
{
    // The long drag covers 200 columns, or 400 samples, which then fill the 500 columns. Dragging
    // left shows the whole record of 4000 samples. A short drag near an end is widened to 50
    // samples and moved back inside: around sample 3994 it would start at 3969, so it starts at
    // 3950.
    struct Case {
        const char* name;
        int32_t viewFirst;
        int from, to;
        int32_t first;
        float scale;
    } cases[] = {
        // 10 columns of 2 samples: raised to 50 samples centred on column 105's sample.
        {"short drag", 1000, 100, 110, 1000 + 85 * 2 - 25, 50.0f / 500},
        {"long drag", 1000, 100, 300, 1000 + 80 * 2, 400.0f / 500},
        {"leftward drag", 1000, 300, 100, 0, 4000.0f / 500},
        {"short drag at the start: kept inside", 0, 20, 24, 0, 50.0f / 500},
        {"short drag at the end: kept inside", 3000, 516, 518, 4000 - 50, 50.0f / 500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TSignal* s = TimeRecord(4000, c.viewFirst, 2);
        engine.MouseMode = 2;
        engine.onMouseDown(c.from, 50, s);
        engine.onMouseMove(c.to, 60, s);
        EXPECT_TRUE(lineY.isVisibleTo(&image));
        // A release that changed the view returns the record; the measuring release below returns
        // null.
        EXPECT_EQ(engine.onMouseUp(c.to, 60, &bar, false, s), s);
        EXPECT_EQ(s->FirstSample, c.first);
        EXPECT_NEAR(s->ScaleX, c.scale, 1e-6);
        EXPECT_FALSE(engine.MarkValue > kNoMarkLimit) << "a zoom drops the marker";
        EXPECT_FALSE(lineX.isVisibleTo(&image));
        EXPECT_FALSE(lineY.isVisibleTo(&image));
    }
}

TEST_F(Pointer, MeasuringDragReadsTheDistanceAndKeepsTheView)
{
    TSignal* s = TimeRecord(100000, 1000, 2);
    engine.MouseMode = 4;
    engine.onMouseDown(100, 50, s);
    engine.onMouseMove(350, 80, s);
    // 250 columns of two samples are 500 samples, or 500 us, and the inverse of that is 2 kHz.
    EXPECT_EQ(label.text(), QStringLiteral("500 мкс; F=2 кГц"));
    EXPECT_TRUE(lineY.isVisibleTo(&image));
    EXPECT_EQ(lineY.geometry(), QRect(100, 80, 250, lineY.height()));

    EXPECT_EQ(engine.onMouseUp(350, 80, &bar, false, s), nullptr);
    EXPECT_EQ(s->FirstSample, 1000);
    EXPECT_EQ(s->ScaleX, 2.0f);
    EXPECT_FALSE(lineX.isVisibleTo(&image));
    EXPECT_FALSE(lineY.isVisibleTo(&image));
    // The press at column 100 was sample 1000 + 80 * 2 = 1160, and the move to column 350 did not
    // replace it.
    EXPECT_FLOAT_EQ(engine.MarkValue, 1.16e-3f) << "the press's value stays";
}

TEST_F(Pointer, LabelFollowsInsideTheFrameOnly)
{
    TSignal* s = TimeRecord(100000, 1000, 2);
    engine.LabelOffsetX = 1;
    engine.LabelOffsetY = 1;
    // The label normally stands right of and above the pointer. At 515, 15 its 80 by 20 pixels
    // would cross the frame, so it goes left and below. The hidden cases lie one pixel inside each
    // edge, which still counts as outside.
    struct Case {
        int x, y;
        bool shown;
        QPoint at;
    } cases[] = {
        {200, 100, true, {200 + 2 + 3, 100 - 20 - 2 - 1}},
        {515, 15, true, {515 - 80 - 4 + 3, 15 + 2 - 1}},  // flipped at the right and top
        {21, 100, false, {}},
        {519, 100, false, {}},
        {200, 11, false, {}},
        {200, 209, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        // Shown before each move, so a hidden label must be the move's doing.
        label.show();
        engine.onMouseMove(c.x, c.y, s);
        EXPECT_EQ(label.isVisibleTo(&parent), c.shown);
        if (c.shown) {
            EXPECT_EQ(label.pos(), c.at);
        }
    }
    // Sample 1000 + 250 * 2 = 1500 is 1.5 ms, and 25 rows above zero at 0.001 V each are 25 mV.
    engine.onMouseMove(20 + 250, 110 - 25, s);
    EXPECT_EQ(label.text(), QStringLiteral("25 мВ на 1.5 мс"));
}
