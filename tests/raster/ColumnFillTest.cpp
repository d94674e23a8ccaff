// The rectangles of a trace's column segments: exactly the pixels that 1-pixel lines
// from row a to row b give, each pixel once (a translucent colour shows any overlap),
// and fewer rectangles than columns where neighbouring segments overlap.
#include <QImage>
#include <QPainter>
#include <cmath>
#include <gtest/gtest.h>
#include <vector>

#include "raster/ColumnFill.h"

namespace {

struct Segment {
    int x, a, b;
};

enum class Shape { FullBars, Flat, ThinSine, TallAndShort, Single, WordEdges };

std::vector<Segment> Segments(Shape shape)
{
    std::vector<Segment> s;
    uint32_t noise = 7;
    auto jitter = [&] {
        noise = noise * 1664525u + 1013904223u;
        return int(noise >> 29);  // 0 .. 7
    };
    int prev = 100;
    switch (shape) {
    case Shape::FullBars:
        for (int x = 1; x < 300; ++x) {
            const int top = 2 + jitter() / 4, bottom = 195 - jitter() / 4;
            x % 2 ? s.push_back({x, top, bottom}) : s.push_back({x, bottom, top});
        }
        break;
    case Shape::Flat:
        for (int x = 1; x < 300; ++x) s.push_back({x, 100, 100});
        break;
    case Shape::ThinSine:
        for (int x = 1; x < 300; ++x) {
            const int row = 100 + int(80 * std::sin(x * 0.2)) + jitter() / 4;
            s.push_back({x, prev, row});
            prev = row;
        }
        break;
    case Shape::TallAndShort:
        for (int x = 1; x < 300; ++x) s.push_back({x, x % 2 ? 10 + jitter() : 100, x % 2 ? 190 : 100});
        break;
    case Shape::Single:
        s.push_back({150, 40, 60});
        break;
    case Shape::WordEdges:  // runs that start and end on either side of 64-column words
        for (int x = 62; x <= 66; ++x) s.push_back({x, 20, 180});
        for (int x = 126; x <= 193; ++x) s.push_back({x, 30 + jitter(), 170});
        s.push_back({255, 5, 6});
        s.push_back({256, 6, 5});
        break;
    }
    return s;
}

const QColor kInk(255, 0, 0, 128);

QImage Blank()
{
    QImage img(320, 210, QImage::Format_ARGB32_Premultiplied);
    img.fill(0xFF000000);
    return img;
}

QImage WithLines(const std::vector<Segment>& segments)
{
    QImage img = Blank();
    QPainter p(&img);
    p.setPen(QPen(kInk, 1));
    for (const Segment& s : segments) p.drawLine(s.x, s.a, s.x, s.b);
    return img;
}

QImage WithRects(const std::vector<QRect>& rects)
{
    QImage img = Blank();
    QPainter p(&img);
    p.setPen(Qt::NoPen);
    p.setBrush(kInk);
    p.drawRects(rects.data(), int(rects.size()));
    return img;
}

} // namespace

TEST(ColumnFill, SamePixelsAsOneLinePerColumn)
{
    struct Case {
        const char* name;
        Shape shape;
        bool merges;  // overlapping neighbours: fewer rectangles than segments
    } cases[] = {
        {"full-height bars", Shape::FullBars, true},
        {"flat line", Shape::Flat, true},
        {"thin steep sine", Shape::ThinSine, false},
        {"tall and short alternating", Shape::TallAndShort, false},
        {"single segment", Shape::Single, false},
        {"runs across word edges", Shape::WordEdges, false},
    };
    TColumnFill fill;  // one for all: each trace starts afresh on kept buffers
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<Segment> segments = Segments(c.shape);
        fill.Begin(int32_t(segments.size()));
        for (const Segment& s : segments) fill.Add(s.x, s.a, s.b);
        const std::vector<QRect>& rects = fill.Rects();
        EXPECT_EQ(WithRects(rects), WithLines(segments));
        if (c.merges) {
            EXPECT_LT(rects.size(), segments.size());
        }
    }
}

TEST(ColumnFill, NoSegmentsNoRectangles)
{
    TColumnFill fill;
    fill.Begin(10);
    fill.Add(3, 1, 9);
    fill.Add(4, 9, 1);
    EXPECT_FALSE(fill.Rects().empty());
    fill.Begin(10);
    EXPECT_TRUE(fill.Rects().empty());
}

// A trace covering much of its box with many changes along its rows also comes as
// per-column rows, holding exactly the segments' pixels; a sparse trace, or one that a
// handful of runs covers, does not. Whatever Dense found, Rects still covers the pixels.
TEST(ColumnFill, DenseTracesAsRowsOfEachColumn)
{
    struct Case {
        const char* name;
        Shape shape;
        bool rows;
    } cases[] = {
        {"tall and short alternating", Shape::TallAndShort, true},
        {"full-height bars, ragged ends", Shape::FullBars, true},
        {"flat line: one run", Shape::Flat, false},
        {"thin steep sine", Shape::ThinSine, false},
        {"single segment", Shape::Single, false},
    };
    TColumnFill fill;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<Segment> segments = Segments(c.shape);
        fill.Begin(int32_t(segments.size()));
        for (const Segment& s : segments) fill.Add(s.x, s.a, s.b);
        const TColumnFill::Spans* spans = fill.Dense();
        EXPECT_EQ(spans != nullptr, c.rows);
        if (spans) {
            std::vector<QRect> rects;
            for (size_t i = 0; i < spans->top.size(); ++i) {
                if (spans->top[i] > spans->bottom[i]) continue;
                EXPECT_GE(spans->top[i], spans->first);
                EXPECT_LE(spans->bottom[i], spans->last);
                rects.emplace_back(QPoint(spans->left + int(i), spans->top[i]),
                                   QPoint(spans->left + int(i), spans->bottom[i]));
            }
            EXPECT_EQ(WithRects(rects), WithLines(segments));
        }
        EXPECT_EQ(WithRects(fill.Rects()), WithLines(segments));
    }
}
