// A dense trace written row by row covers exactly the pixels of the painter's fill.
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>
#include <algorithm>
#include <random>
#include <vector>

#include "raster/RowFill.h"

// Column segments written in tiles cover exactly what the painter's fill of the same
// one-pixel-wide segments covers, on every vector path: columns and rows past every edge
// of the image, columns without a segment, tiles cut by the image's or the trace's end,
// and tiles whose segments all cover some rows (bars of one height among them).
TEST(RowFill, CoversWhatThePainterFills)
{
    enum Shape { Scattered, Overlapping, Bars };
    std::mt19937 gen(23);
    const auto segment = [&](Shape shape, int32_t& top, int32_t& bottom) {
        top = shape == Bars ? 10 : int32_t(gen() % 100) - 10;
        // Scattered: a few have no segment; overlapping: neighbours share most rows.
        const int32_t height = shape == Bars ? 60 : shape == Overlapping ? 45 + int32_t(gen() % 8)
                                                                         : int32_t(gen() % 90) - 5;
        bottom = top + height;
    };
    for (const TRowFillPath path : {TRowFillPath::Baseline, TRowFillPath::Avx2})
    for (const Shape shape : {Scattered, Overlapping, Bars})
    for (const int columns : {1, 3, 4, 5, 9, 16, 33, 130})
        for (const int left : {-6, 0, 37, 95}) {
            if (!RowFillPathAvailable(path)) continue;
            SCOPED_TRACE(testing::Message() << "path " << int(path) << ", shape " << int(shape) << ", "
                                            << columns << " columns from " << left);
            std::vector<int32_t> top(static_cast<size_t>(columns)), bottom(top.size());
            std::vector<QRect> rects;
            int32_t first = 1 << 20, last = -(1 << 20);
            for (size_t i = 0; i < top.size(); ++i) {
                segment(shape, top[i], bottom[i]);
                if (top[i] > bottom[i]) continue;
                rects.emplace_back(QPoint(left + int(i), top[i]), QPoint(left + int(i), bottom[i]));
                first = std::min(first, top[i]);
                last = std::max(last, bottom[i]);
            }
            QImage direct(100, 80, QImage::Format_ARGB32_Premultiplied);
            direct.fill(0xFF2F4F4F);
            QImage painted = direct.copy();
            ASSERT_TRUE(FillOpaqueColumnsOn(path, direct, left, top, bottom, first, last, 0xFFFFD700,
                                            direct.rect()));
            {
                QPainter p(&painted);
                p.setPen(Qt::NoPen);
                p.setBrush(QColor::fromRgba(0xFFFFD700));
                p.drawRects(rects.data(), int(rects.size()));
            }
            EXPECT_EQ(direct, painted);
        }

    const std::vector<int32_t> top(8, 0), bottom(8, 50);
    QImage direct(100, 80, QImage::Format_ARGB32_Premultiplied);
    direct.fill(0xFF2F4F4F);
    const QImage before = direct.copy();
    EXPECT_FALSE(FillOpaqueColumns(direct, 0, top, bottom, 0, 50, 0x80FFD700, direct.rect()));
    EXPECT_EQ(direct, before);
    QImage mono(100, 80, QImage::Format_Mono);
    EXPECT_FALSE(FillOpaqueColumns(mono, 0, top, bottom, 0, 50, 0xFFFFD700, mono.rect()));
}
