// Marker placement by column and by x value, the drag line, and the readout text.
#include <QLabel>

#include "platform/Formats.h"
#include "platform/Line.h"
#include "platform/Tag.h"
#include "tests/wavelib/PlotFixture.h"

// Exercises the engine's marker from placement to readout text, checking both the engine's state
// and the line widgets it moves. A mark is given as an x value, turned into a sample and then into
// a column of the current view; centring may shift the view first. The engine works on the lines
// handed to SetCanvas, so that call comes before any marker call. The decimal separator is
// process-wide and is fixed to a point for each test, then restored.
class Marker : public PlotTest {
protected:
    void SetUp() override
    {
        MakePlot(560, 260);
        // MakePlot bound the canvas with null lines; this second call gives the engine the two
        // real ones.
        engine.SetCanvas(nullptr, 0, 0, 560, 260, &image, &lineX, &lineY);
        oldSeparator = formats::DecimalSeparator();
        formats::SetDecimalSeparator('.');
    }
    void TearDown() override { formats::SetDecimalSeparator(oldSeparator); }

    TSignal* TimeRecord(int n)
    {
        TSignal* s = Signal(n, {20, 10, 520, 210});
        s->SampleRate = 1e6f;
        return s;
    }

    // The lines are children of the image, which sits in the base class and so is built before
    // them and destroyed after them.
    TLine lineX{Qt::Vertical, 0xFFFFFF00, 1, Qt::SolidLine, &image};
    TLine lineY{Qt::Horizontal, 0xFFFFFF00, 1, Qt::SolidLine, &image};
    QChar oldSeparator;
};

TEST_F(Marker, SetVizirSpansTheRectangle)
{
    TSignal* s = TimeRecord(10);
    EXPECT_EQ(engine.SetVizir(s, 300), s);
    EXPECT_EQ(engine.Xvis, 300);
    EXPECT_EQ(lineX.y(), 10);
    EXPECT_EQ(lineX.height(), 200);
    EXPECT_EQ(engine.VizirBottom, 210);
}

TEST_F(Marker, CentredMarkValueMovesTheView)
{
    // At 1e6 samples per second and 500 one-sample columns, 1.56e-3 is sample 1560: the view
    // starts about 250 earlier, at 1309, with the mark 251 columns in. Sample 100.5 less 250 would
    // be negative, so that view starts at 0. Near the end the start is held at 1498, keeping 500
    // samples inside the 2000.
    struct Case {
        const char* name;
        int32_t count;
        float value;
        int32_t first;
        int32_t column;
    } cases[] = {
        {"long record", 100000, 1.56e-3f, 1309, 20 + 251},
        {"near the start", 100000, 1.005e-4f, 0, 20 + 100},
        {"near the end", 2000, 1.9005e-3f, 1498, 20 + 403},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TSignal* s = TimeRecord(c.count);
        s->FirstSample = 1000;
        EXPECT_EQ(engine.SetMark(s, c.value, true), s);
        EXPECT_EQ(s->FirstSample, c.first);
        EXPECT_EQ(engine.Xvis, c.column);
        EXPECT_EQ(lineX.x(), c.column);
        EXPECT_EQ(engine.MarkValue, c.value);
    }
}

TEST_F(Marker, UncentredMarkFollowsItsValueAndHidesWhenItMoves)
{
    TSignal* s = TimeRecord(100000);
    s->FirstSample = 1000;
    s->ScaleX = 2;
    engine.SetMark(s, 1.56e-3f, false);
    // Sample 1560 is 560 past the view's start, or 280 columns of two samples.
    EXPECT_EQ(engine.Xvis, 20 + 280);
    EXPECT_EQ(s->FirstSample, 1000);

    lineX.setVisible(true);
    engine.SetMark(s, 1.56e-3f, false);  // same column: the line stays
    EXPECT_TRUE(lineX.isVisibleTo(&image));
    // Sample 5000 would fall 2000 columns in, on a plot of 500.
    engine.SetMark(s, 5e-3f, false);  // beyond the right edge
    EXPECT_EQ(engine.Xvis, -1);
    EXPECT_FALSE(lineX.isVisibleTo(&image));

    engine.SetMark(s, kNoMark, false);
    EXPECT_EQ(engine.Xvis, -1);
    TSignal* noAxis = Signal(10, {20, 10, 520, 210});
    // A record with neither a sample rate nor a frequency step has no x axis, so the mark is
    // refused with null.
    EXPECT_EQ(engine.SetMark(noAxis, 1.0f, false), nullptr);
}

TEST_F(Marker, SpectrumMarkUsesFrequencyColumns)
{
    TSignal* s = Signal(1000, {20, 10, 520, 210});
    s->XStep = 1000;
    s->ScaleX = 2;
    engine.SetMark(s, 20500, false);  // sample 20.5 in columns of two samples
    EXPECT_EQ(engine.Xvis, 20 + 11);
}

TEST_F(Marker, DragLineShownAndHidden)
{
    engine.MouseMode = 2;
    engine.DownX = 120;
    engine.CurX = 80;
    engine.CurY = 55;
    engine.XorDragLine(true);
    EXPECT_TRUE(lineY.isVisibleTo(&image));
    EXPECT_EQ(lineY.geometry().topLeft(), QPoint(80, 55));
    // The drag went left, from 120 to 80, so the line starts at the smaller column and its width
    // stays positive.
    EXPECT_EQ(lineY.width(), 40);
    EXPECT_EQ(engine.DragShown, 2);

    lineX.setVisible(true);
    engine.XorDragLine(false);
    EXPECT_FALSE(lineY.isVisibleTo(&image));
    EXPECT_FALSE(lineX.isVisibleTo(&image));
    EXPECT_EQ(engine.DragShown, 0);
}

TEST_F(Marker, ReadoutTexts)
{
    QLabel label;
    engine.VizirLabel = &label;

    TSignal* t = TimeRecord(10000);
    t->FirstSample = 3000;
    t->ScaleY = 0.0005f;
    t->ZeroY = 100;
    t->EdIzm = QStringLiteral("В");
    // Column 250 is sample 3250, or 3.25 ms; 25 rows above zero at 0.0005 V each make 12.5 mV.
    EXPECT_EQ(engine.VizirText(t, 20 + 250, 75), QStringLiteral("12.5 мВ на 3.25 мс"));
    EXPECT_FLOAT_EQ(engine.VizirValue, 0.0125f);
    // A negative row asks for a distance instead of a point: 1000 columns last 1 ms, whose inverse
    // is 1 kHz. A zero distance gives an empty text.
    EXPECT_EQ(engine.VizirText(t, 1000, -1), QStringLiteral("1 мс; F=1 кГц"));
    EXPECT_EQ(engine.VizirText(t, 0, -1), QString());

    TSignal* f = Signal(1000, {20, 10, 520, 210});
    f->XStep = 250;
    f->ScaleY = 0.1f;
    f->ZeroY = 0;
    f->EdIzm = QStringLiteral("дБм");
    EXPECT_EQ(engine.VizirText(f, 25, 352), QStringLiteral("-35.20 на 1.25 кГц"));

    // With the label's tag at 1 the readout is the bare sample number, 3000 + 250.
    SetTag(&label, 1);
    EXPECT_EQ(engine.VizirText(t, 20 + 250, 75), QStringLiteral("3250"));
}
