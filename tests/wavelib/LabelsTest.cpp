// The scale labels in the face the engine draws them with: every label of every range
// stays whole inside the plot's margins, and the unit over the plot stays readable.
#include <QFontMetrics>
#include <QPainter>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "raster/LabelFont.h"
#include "tests/wavelib/PlotFixture.h"

namespace {

// The window's plot image at its designed size, with the window's margins.
constexpr int kImageW = 545;
constexpr int kImageH = 555;

const std::vector<double> kSweeps{2e-6, 5e-6, 1e-5, 2e-5, 5e-5, 1e-4, 2e-4,
                                  5e-4, 1e-3, 2e-3, 5e-3, 1e-2, 2e-2};
const std::vector<double> kRanges{0.2, 0.4, 0.8, 1, 2, 4};
const std::vector<float> kSpans{60, 70, 80, 90, 100, 110, 120, 130, 140, 150};
const std::vector<int> kRefs{0, 50, 100};  // the reference bar: top, middle, bottom

class Labels : public PlotTest {
protected:
    void SetUp() override
    {
        // MakePlot sets both margins to zero, so they get their values after it, and before Bound
        // calls SetCanvas, which takes a record's rectangle from them.
        MakePlot(kImageW, kImageH);
        engine.MarginLeft = 20;
        engine.MarginBottom = 14;
        metrics = std::make_unique<QFontMetrics>(LabelFont());
    }

    TSignal* Bound(int n)
    {
        TSignal* s = engine.AddSignal(n);
        // TimeRecord and SpectrumRecord divide by PlotWidth and PlotHeight, so the rectangle must
        // be set before any scale is worked out.
        engine.SetCanvas(s, 0, 0, kImageW, kImageH, &image, nullptr, nullptr);
        s->Color = kTrace;
        return s;
    }

    // The plot's height stands for 2 * range volts, and ref places the zero row as a percentage of
    // that height. With range 1, ref 50 shows about +1 V to -1 V, ref 0 shows 0 to -2 V and ref
    // 100 shows +2 V to 0.
    TSignal* TimeRecord(double range, int ref)
    {
        TSignal* s = Bound(1000);
        const int h = PlotHeight(*s);
        s->SampleRate = 50000;
        s->ScaleX = 1000.0f / float(PlotWidth(*s));
        s->ScaleY = float(8 * range / 4 / h);
        s->ZeroY = float(ref * 0.01 * h);
        s->EdIzm = "В";
        return s;
    }

    TSignal* SpectrumRecord(float span, int ref)
    {
        TSignal* s = Bound(512);
        s->XStep = 50000.0f / 1024;
        s->ScaleX = 512.0f / float(PlotWidth(*s));
        s->ScaleY = span / float(PlotHeight(*s));
        // Puts the level ref - 40 on the top row: ref 50 with a span of 100 runs from +10 down to
        // about -90. It divides by ScaleY, so ScaleY has to be set first.
        s->ZeroY = float(ref - 40) / s->ScaleY + float(s->Rect.Top);
        s->EdIzm = "дБм";
        return s;
    }

    // Where each label of the vertical scale stands; the boxes that leave the image
    // or, but for the unit's, the margin left of the plot.
    QStringList MisplacedValueLabels(const TSignal& s) const
    {
        QStringList bad;
        for (const TScaleLine& line : VertScaleLines(s)) {
            if (line.Text.isEmpty()) continue;
            const int w = metrics->horizontalAdvance(line.Text);
            // The unit's label starts in the margin and runs on into the plot. The others are
            // right-aligned to end two pixels before it, so one that is too wide shows up as a
            // negative left.
            const int left = line.WithUnit ? s.Rect.Left + 1 - engine.MarginLeft : s.Rect.Left - 2 - w;
            const int top = line.Row - 6;
            const bool whole = left >= 0 && left + w <= kImageW && top >= 0 &&
                               top + metrics->height() <= kImageH;
            if (!whole) bad << line.Text;
        }
        return bad;
    }

    // The ruler's labels and its unit: inside the image, below the plot, apart.
    QStringList MisplacedRulerLabels(const TSignal& s) const
    {
        QStringList bad;
        TRulerLayout layout;
        // Without a layout there are no ticks to check, so an entry is returned to make the caller
        // fail instead of passing on an empty list.
        if (!RulerLayout(s, layout)) return {"no layout"};
        // Starting at -1 lets the first label stand in column 0 and still reports one that begins
        // left of the image.
        int lastRight = -1;
        for (const TRulerTick& tick : RulerTicks(s, layout)) {
            const QString text = QString::number(tick.Label);
            const int left = s.Rect.Left + tick.Column;
            if (left <= lastRight) bad << text + " overlaps";
            // This is the first column after the label. One at 10 that is 12 wide gives 22, and as
            // the test above is <=, the next may start at 23 at the earliest, leaving a blank
            // column between them.
            lastRight = left + metrics->horizontalAdvance(text);
        }
        const int unitW = metrics->horizontalAdvance(layout.Unit);
        // The unit stands 20 pixels before the plot's right edge, or further left if it is too
        // wide: 24 pixels wide, it starts at 521 at the latest.
        const int unitLeft = std::min(s.Rect.Right - 20, kImageW - unitW);
        if (unitLeft <= lastRight) bad << layout.Unit + " overlaps";
        if (unitLeft + unitW > kImageW) bad << layout.Unit + " clipped";
        if (s.Rect.Bottom + 1 + metrics->height() > kImageH) bad << "below the image";
        return bad;
    }

    std::unique_ptr<QFontMetrics> metrics;
};

} // namespace

TEST_F(Labels, EveryLabelOfEveryLadderStepFitsItsMargin)
{
    // The widths depend on the face, so results measured in a fallback font would say nothing
    // about the margins.
    ASSERT_EQ(LabelFont().family(), "Liberation Sans Narrow") << "measured in the real face";
    for (double range : kRanges)
        for (int ref : kRefs) {
            SCOPED_TRACE(testing::Message() << range << " V, reference " << ref);
            const QStringList bad = MisplacedValueLabels(*TimeRecord(range, ref));
            EXPECT_TRUE(bad.isEmpty()) << bad.join(", ").toStdString();
        }
    for (float span : kSpans)
        for (int ref : kRefs) {
            SCOPED_TRACE(testing::Message() << span << " dB, reference " << ref);
            const QStringList bad = MisplacedValueLabels(*SpectrumRecord(span, ref));
            EXPECT_TRUE(bad.isEmpty()) << bad.join(", ").toStdString();
        }
    for (double sweep : kSweeps) {
        SCOPED_TRACE(testing::Message() << sweep << " s");
        // A sweep is 1000 samples long, so 2e-6 s gives 5e8 samples a second, and the spectrum's
        // points are then about 488 kHz apart.
        const double rate = 1000 / sweep;
        TSignal* time = TimeRecord(1, 50);
        time->SampleRate = float(rate);
        TSignal* spectrum = SpectrumRecord(100, 50);
        spectrum->XStep = float(rate / 1024);
        for (TSignal* s : {time, spectrum}) {
            const QStringList bad = MisplacedRulerLabels(*s);
            EXPECT_TRUE(bad.isEmpty()) << bad.join(", ").toStdString();
        }
    }
}

TEST_F(Labels, NegativeLabelKeepsItsMinusSign)
{
    // Zero in the middle of the plot puts negative values on its lower half.
    TSignal* s = TimeRecord(0.2, 50);
    engine.VertScaleW(s);
    int checked = 0;
    for (const TScaleLine& line : VertScaleLines(*s)) {
        // The label with the unit is placed from the left of the margin, so the column sum below
        // does not hold for it.
        if (!line.Text.startsWith('-') || line.WithUnit) continue;
        SCOPED_TRACE(line.Text.toStdString());
        // The columns left of the digits, where only the minus sign can be.
        const int digitsLeft = s->Rect.Left - 2 - metrics->horizontalAdvance(line.Text.mid(1));
        int inked = 0;
        for (int y = line.Row - 6; y < line.Row - 6 + metrics->height(); ++y)
            for (int x = 0; x < digitsLeft; ++x)
                if (Px(x, y) != kBack) ++inked;
        EXPECT_GT(inked, 0);
        ++checked;
    }
    // Guards against a loop that skipped its lines and so proved nothing.
    EXPECT_GE(checked, 4);
}

TEST_F(Labels, RulerUnitStaysWholeAtTheImageEdge)
{
    TSignal* s = SpectrumRecord(100, 50);
    s->XStep = float(5e8 / 1024);  // a 2 us sweep: the ruler counts in МГц
    engine.DrawRuler(s, s->Rect.Bottom, engine.RulerColor, s->Rect.Bottom);
    TRulerLayout layout;
    ASSERT_TRUE(RulerLayout(*s, layout));
    ASSERT_EQ(layout.Unit, "МГц");
    // The last column holds no ink: the unit ends inside the image.
    int edge = 0, unit = 0;
    for (int y = s->Rect.Bottom + 1; y < kImageH; ++y) {
        if (Px(kImageW - 1, y) != kBack) ++edge;
        // Looks only at the last columns, as wide as the unit, where it stands when pushed against
        // the image's edge.
        for (int x = kImageW - metrics->horizontalAdvance(layout.Unit); x < kImageW; ++x)
            if (Px(x, y) != kBack) ++unit;
    }
    // An empty last column would also be found if no unit had been drawn, so its ink is counted
    // too.
    EXPECT_GT(unit, 10);
    EXPECT_EQ(edge, 0);
}

TEST_F(Labels, UnitOfTheTopLabelStaysReadableUnderATrace)
{
    TSignal* s = TimeRecord(0.2, 50);
    const auto lines = VertScaleLines(*s);
    const auto top = std::find_if(lines.begin(), lines.end(), [](const TScaleLine& l) { return l.WithUnit; });
    ASSERT_NE(top, lines.end());
    // A trace level with the label's row, right through its unit.
    const float value = (s->ZeroY - float(top->Row)) * s->ScaleY;
    // A constant record draws a level line; the value is the row formula turned round, so the line
    // falls on top->Row.
    std::fill_n(s->Data, s->Count, value);
    const int left = s->Rect.Left + 1 - engine.MarginLeft;
    // Covers only the part of the label that lies over the plot. Its width comes to the text's
    // advance less MarginLeft, so a label 44 pixels wide leaves 24 columns.
    const QRect unitBox(s->Rect.Left + 1, top->Row - 6,
                        left + metrics->horizontalAdvance(top->Text) - s->Rect.Left - 1,
                        metrics->height());
    auto count = [&](QRgb colour) {
        int n = 0;
        for (int y = unitBox.top(); y <= unitBox.bottom(); ++y)
            for (int x = unitBox.left(); x <= unitBox.right(); ++x)
                if (Px(x, y) == colour) ++n;
        return n;
    };
    // The order matters: the trace goes over the scale, the count proves that it reaches the box,
    // and only then does DrawScaleUnit have something to cover.
    engine.VertScaleW(s);
    engine.DrawLine(s);
    ASSERT_GT(count(kTrace), 0) << "the trace crosses the unit";
    engine.DrawScaleUnit(s);
    EXPECT_EQ(count(kTrace), 0);
    int ink = 0;  // the letters, smoothed against the plate
    for (int y = unitBox.top(); y <= unitBox.bottom(); ++y)
        for (int x = unitBox.left(); x <= unitBox.right(); ++x) ink += Px(x, y) != kBack;
    EXPECT_GT(ink, 10);
}

TEST(LabelFontFile, MissingFileDrawsInTheDefaultFace)
{
    const QFont font = LoadLabelFont("/nonexistent/no-such-face.ttf");
    // A missing file must still give a usable font: the application's default family, but at the
    // labels' own pixel size.
    EXPECT_EQ(font.family(), QFont().family());
    EXPECT_EQ(font.pixelSize(), kLabelPixelSize);
    QImage image(60, 20, QImage::Format_ARGB32);
    image.fill(Qt::black);
    QPainter p(&image);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(2, 15, "-180");
    // The painter is ended before the image's pixels are read.
    p.end();
    int inked = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) inked += image.pixel(x, y) != 0xFF000000;
    EXPECT_GT(inked, 10);
}
