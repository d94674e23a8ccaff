// A dense trace written row by row covers exactly the pixels of the painter's fill.
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>
#include <algorithm>
#include <random>
#include <vector>

#include "raster/RowFill.h"

// Column segments written row by row cover exactly what the painter's fill of the same
// one-pixel-wide segments covers: columns and rows past every edge of the image, columns
// without a segment, and runs of every length the vector steps split.
TEST(RowFill, CoversWhatThePainterFills)
{
    std::mt19937 gen(23);
    for (const int columns : {1, 3, 4, 5, 9, 130})
        for (const int left : {-6, 0, 37, 95}) {
            SCOPED_TRACE(testing::Message() << columns << " columns from " << left);
            std::vector<int32_t> top(static_cast<size_t>(columns)), bottom(top.size());
            std::vector<QRect> rects;
            int32_t first = 1 << 20, last = -(1 << 20);
            for (size_t i = 0; i < top.size(); ++i) {
                top[i] = int32_t(gen() % 100) - 10;
                bottom[i] = top[i] + int32_t(gen() % 90) - 5;  // a few have no segment
                if (top[i] > bottom[i]) continue;
                rects.emplace_back(QPoint(left + int(i), top[i]), QPoint(left + int(i), bottom[i]));
                first = std::min(first, top[i]);
                last = std::max(last, bottom[i]);
            }
            QImage direct(100, 80, QImage::Format_ARGB32_Premultiplied);
            direct.fill(0xFF2F4F4F);
            QImage painted = direct.copy();
            ASSERT_TRUE(FillOpaqueColumns(direct, left, top, bottom, first, last, 0xFFFFD700, direct.rect()));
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
