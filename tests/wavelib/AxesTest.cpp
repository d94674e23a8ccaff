// The horizontal ruler and the vertical scale: their pure tick arithmetic and the
// grid lines they leave in a real image.
#include <vector>

#include "platform/Formats.h"
#include "tests/wavelib/PlotFixture.h"

namespace {

} // namespace

// GoogleTest finds this printer by argument-dependent lookup in the namespace of TRulerTick, so it
// has to stay outside the unnamed namespace. With it, a failed comparison of tick vectors shows
// columns and labels.
void PrintTo(const TRulerTick& t, std::ostream* os)
{
    *os << "(" << t.Column << ", " << t.Label << ")";
}

namespace {

// Expected colours of the ruler's vertical lines: grey at ordinary ticks, blue at the tick where
// the axis reads zero.
constexpr QRgb kGrey = 0xFF808080;
constexpr QRgb kBlue = 0xFF0000FF;

// 10000 samples at 1 MHz, shown whole in a 500-column rectangle.
void TenMillis(TSignal* s)
{
    s->SampleRate = 1e6f;
    // Twenty samples of 1 µs make a column 20 µs wide, so a 2 ms tick is 100 columns. The expected
    // columns in the ruler tests rest on this.
    s->ScaleX = 20;
}

} // namespace

TEST(RoundTick, OneTwoFiveOnDecimalDigits)
{
    // The result is the nearby 1, 2 or 5 times a power of ten, above or below the input: 14 goes
    // down to 10, 15 up to 20, 34 down to 20 and 36 up to 50. Zero gives 1, so the tick is not
    // zero.
    const std::pair<int, int> cases[] = {{0, 1},   {1, 1},   {2, 2},   {3, 2},    {7, 5},
                                         {8, 10},  {14, 10}, {15, 20}, {34, 20},  {36, 50},
                                         {95, 100}, {250, 200}, {960, 1000}};
    for (auto [in, out] : cases) EXPECT_EQ(RoundTick(in), out) << in;
}

class Ruler : public PlotTest {
protected:
    void SetUp() override { MakePlot(560, 260); }
    // The rectangle is 500 columns by 200 rows and lies inside the 560 by 260 plot, so pixels just
    // beyond its edges can be checked too.
    const TRectI rect{20, 10, 520, 210};
};

TEST_F(Ruler, TicksAndLabelsOfTimeSignal)
{
    struct Case {
        const char* name;
        int32_t firstSample;
        double origin;
        // Pairs of column and label, columns counted from the rectangle's left edge. Scrolled by
        // 3000 samples, the left edge is at 3 ms, so 4 ms falls at 1 ms / 20 µs = column 50. The
        // ticks go on to 12 ms although the samples end at 10 ms. With the origin at -5 ms, zero
        // falls at column 250. In the first case 0 and 10 ms would sit on the edges and get no
        // tick.
        std::vector<TRulerTick> ticks;
    } cases[] = {
        {"whole", 0, 0, {{100, 2}, {200, 4}, {300, 6}, {400, 8}}},
        {"scrolled", 3000, 0, {{50, 4}, {150, 6}, {250, 8}, {350, 10}, {450, 12}}},
        {"negative origin", 0, -0.005, {{150, -2}, {250, 0}, {350, 2}, {450, 4}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TSignal* s = Signal(10000, rect);
        TenMillis(s);
        s->FirstSample = c.firstSample;
        s->XOrigin = c.origin;
        TRulerLayout layout;
        ASSERT_TRUE(RulerLayout(*s, layout));
        EXPECT_EQ(layout.Unit, QStringLiteral("мс"));
        EXPECT_EQ(layout.Tick, 2);
        EXPECT_EQ(RulerTicks(*s, layout), c.ticks);
    }
}

TEST_F(Ruler, SpectrumUnitAndRecordWithoutAxis)
{
    TSignal* s = Signal(1000, rect);
    // A nonzero XStep makes the axis one of frequency, in hertz per sample. At one sample per
    // column, 500 columns span 500 kHz, hence a tick of 100 in kHz.
    s->XStep = 1000;
    TRulerLayout layout;
    ASSERT_TRUE(RulerLayout(*s, layout));
    EXPECT_EQ(layout.Unit, QStringLiteral("кГц"));
    EXPECT_EQ(layout.Tick, 100);
    // With neither XStep nor a sample rate set here, there is no axis to lay out. RulerLayout
    // reports that by its return value, so callers must test it before using the layout.
    s->XStep = 0;
    EXPECT_FALSE(RulerLayout(*s, layout));
}

TEST_F(Ruler, GridLinesInImage)
{
    const QRgb axis = 0xFF98FB98;
    TSignal* s = Signal(10000, rect);
    TenMillis(s);
    engine.DrawRuler(s, rect.Bottom, axis, rect.Bottom);
    // The columns of 2, 4, 6 and 8 ms, checked at the top row and in the middle to show that each
    // line runs up to the rectangle's top.
    for (int col : {100, 200, 300, 400}) {
        EXPECT_EQ(Px(rect.Left + col, rect.Top), kGrey) << col;
        EXPECT_EQ(Px(rect.Left + col, 150), kGrey) << col;
    }
    // Column 150 lies between two ticks. The next checks fix the limits: nothing above Top, the
    // axis row ends before Right, and 10 ms at column 500 gets no grid line.
    EXPECT_EQ(Px(rect.Left + 150, 150), kBack);
    EXPECT_EQ(Px(rect.Left + 100, rect.Top - 1), kBack);
    EXPECT_EQ(Px(rect.Left + 10, rect.Bottom), axis);
    EXPECT_EQ(Px(rect.Right, rect.Bottom), kBack);
    EXPECT_FALSE(RowsOf(rect.Left + 500, kGrey));

    // The grid of the first drawing would otherwise remain under the second and could satisfy its
    // checks.
    image.Bitmap().fill(kBack);
    s->XOrigin = -0.005;
    engine.DrawRuler(s, rect.Bottom, axis, rect.Bottom);
    EXPECT_EQ(Px(rect.Left + 250, 100), kBlue);
    EXPECT_EQ(Px(rect.Left + 150, 100), kGrey);
}

TEST(VertScaleStep, OneTwoFiveTimesPowerOfTen)
{
    // The scale is in units per row, so 300 rows at 0.02 span 6 units and get a step of 1, while
    // 300 rows at 20 span 6000 and get 1000. The tolerance is relative because the scale is a
    // float and the steps differ by orders of magnitude.
    struct Case {
        int rows;
        float scaleY;
        double step;
    } cases[] = {{300, 0.02f, 1}, {300, 0.002f, 0.1}, {300, 0.07f, 2}, {300, 0.09f, 5},
                 {30, 0.025f, 0.2}, {300, 0.5f, 20},   {300, 20, 1000}};
    for (const Case& c : cases) EXPECT_NEAR(VertScaleStep(c.rows, c.scaleY), c.step, c.step * 1e-6)
                                    << c.rows << " " << c.scaleY;
}

class VertScale : public PlotTest {
protected:
    void SetUp() override { MakePlot(400, 320); }
    TSignal* Scaled(float scaleY)
    {
        // The rectangle has 300 rows with zero in the middle, so a value v lies at row 150 - v /
        // scaleY.
        TSignal* s = Signal(10, {30, 0, 330, 300});
        s->ScaleY = scaleY;
        s->ZeroY = 150;
        s->EdIzm = QStringLiteral("В");
        return s;
    }
    static QStringList Texts(const std::vector<TScaleLine>& lines)
    {
        QStringList t;
        for (const TScaleLine& l : lines) t << l.Text;
        return t;
    }
};

TEST_F(VertScale, DivisionsLabelsAndUnit)
{
    // At 0.02 per row a step of 1 is 50 rows, which puts 2 at row 50 and -2 at row 250. The values
    // 3 and -3 would fall on the edges, rows 0 and 300, and are not listed.
    const std::vector<TScaleLine> lines = VertScaleLines(*Scaled(0.02f));
    ASSERT_EQ(lines.size(), 5u);
    const int rows[] = {50, 100, 150, 200, 250};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(lines[i].Row, rows[i]);
        // The zero line is flagged as having no grid line, and the unit goes with the topmost
        // label alone.
        EXPECT_EQ(lines[i].Grid, rows[i] != 150);
        EXPECT_EQ(lines[i].WithUnit, i == 0);
    }
    EXPECT_EQ(Texts(lines), QStringList({"2 В", "1", "0 ", "-1", "-2"}));
    EXPECT_EQ(Texts(VertScaleLines(*Scaled(20))), QStringList({"2 кВ", "1", "0 ", "-1", "-2"}));

    // The separator is shared by the whole process, so it is put back at the end or later tests
    // would format with a comma.
    const QChar old = formats::DecimalSeparator();
    formats::SetDecimalSeparator(QLatin1Char(','));
    EXPECT_EQ(Texts(VertScaleLines(*Scaled(0.01f))),
              QStringList({"1 В", "0,5", "0 ", "-0,5", "-1"}));
    formats::SetDecimalSeparator(old);
}

// The scale drawn again after its range, its reference or the decimal separator changed
// is the scale a new plot draws at once: nothing of the first drawing's texts is kept.
TEST_F(VertScale, RedrawnScaleFollowsWhatChanged)
{
    const QChar old = formats::DecimalSeparator();
    const struct {
        const char* what;
        std::function<void(TSignal&)> change;
    } changes[] = {
        {"range", [](TSignal& s) { s.ScaleY = 0.02f; }},
        {"reference", [](TSignal& s) { s.ZeroY = 120; }},
        {"unit", [](TSignal& s) { s.EdIzm = QStringLiteral("А"); }},
        {"separator", [](TSignal&) { formats::SetDecimalSeparator(QLatin1Char(',')); }},
    };
    for (const auto& c : changes) {
        SCOPED_TRACE(c.what);
        // Each pass starts from the point, so that the separator case really changes something
        // between its two drawings.
        formats::SetDecimalSeparator(QLatin1Char('.'));
        TSignal* s = Scaled(0.01f);  // labels with decimals: "0.5"
        // This first drawing gives the engine label texts that it could wrongly reuse in the
        // second one.
        engine.VertScaleW(s);
        c.change(*s);
        image.Bitmap().fill(kBack);
        engine.VertScaleW(s);

        // The reference is an engine that has drawn nothing before. It gets the same size,
        // background, rectangle and scale values, so any differing pixel comes from the earlier
        // drawing.
        TWaveData fresh;
        TImage freshImage;
        freshImage.SetBitmapSize(400, 320);
        freshImage.Bitmap().fill(kBack);
        fresh.MarginLeft = fresh.MarginBottom = fresh.Border = 0;
        fresh.SetCanvas(nullptr, 0, 0, 400, 320, &freshImage, nullptr, nullptr);
        TSignal* t = fresh.AddSignal(10);
        t->Rect = s->Rect;
        t->ScaleY = s->ScaleY;
        t->ZeroY = s->ZeroY;
        t->EdIzm = s->EdIzm;
        fresh.VertScaleW(t);
        EXPECT_TRUE(image.Bitmap() == freshImage.Bitmap());
    }
    formats::SetDecimalSeparator(old);
}

TEST_F(VertScale, GridAndZeroLineInImage)
{
    // A colour of its own for the zero line keeps it apart from the grid lines in the pixel
    // checks.
    engine.MidColor = 0xFF00FFFF;
    TSignal* s = Scaled(0.02f);
    engine.VertScaleW(s);
    for (int row : {50, 100, 200, 250}) {
        EXPECT_EQ(Px(100, row), engine.GridColor) << row;
        EXPECT_EQ(Px(330, row), engine.GridColor) << row;
    }
    EXPECT_EQ(Px(100, 150), engine.MidColor);
    EXPECT_EQ(Px(330, 150), kBack);  // the zero row has no grid line
    // Column 30 is the rectangle's left edge, where the vertical axis runs. Row 75 lies between
    // two divisions, so no grid line interferes.
    EXPECT_EQ(Px(30, 75), engine.RulerColor);
    EXPECT_EQ(Px(100, 75), kBack);

    image.Bitmap().fill(kBack);
    s->ZeroY = 400;  // zero row below the rectangle: no zero line
    engine.VertScaleW(s);
    EXPECT_FALSE(RowsOf(100, engine.MidColor));
}
