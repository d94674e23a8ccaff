// The plot on a screen of finer pixels: the image holds device pixels and the engine
// draws them at that detail, while a record's geometry, the mouse and the readouts stay
// in widget pixels. Each case runs at one and at two device pixels per widget pixel.
#include <QImage>
#include <gtest/gtest.h>
#include <set>

#include "platform/Image.h"
#include "wavelib/Engine.h"

namespace {

constexpr QRgb kBack = 0xFF000000;
constexpr uint32_t kTrace = 0xFFFF0000;

struct Plot {
    TImage image;
    TWaveData engine;
    explicit Plot(double ratio, int w = 400, int h = 320)
    {
        image.SetBitmapSize(w, h, ratio);
        image.Bitmap().fill(kBack);
        engine.MarginLeft = engine.MarginBottom = engine.Border = 0;
        engine.SetCanvas(nullptr, 0, 0, w, h, &image, nullptr, nullptr);
    }
    QRgb Px(int x, int y) const { return image.Bitmap().pixel(x, y); }
    // Topmost row of device column x in `colour`, -1 for none.
    int TopOf(int x, QRgb colour) const
    {
        for (int y = 0; y < image.Bitmap().height(); ++y)
            if (Px(x, y) == colour) return y;
        return -1;
    }
};

// A 300 x 300 plot from column 30 with a scale of 50 rows a volt, zero at row 150.
TSignal* Scaled(TWaveData& e)
{
    TSignal* s = e.AddSignal(3000);
    s->Rect = {30, 0, 330, 300};
    s->ScaleY = 0.02f;
    s->ZeroY = 150;
    s->ScaleX = 10;
    s->SampleRate = 1e6f;
    s->EdIzm = QStringLiteral("В");
    return s;
}

} // namespace

// A ramp of two samples per widget column: one column of a 1x plot shows two samples, a
// 2x plot gives each of them a device column of its own.
TEST(HiDpi, TraceShowsTheSamplesOfEveryDeviceColumn)
{
    for (const int ratio : {1, 2}) {
        SCOPED_TRACE(ratio);
        Plot plot(ratio);
        TSignal* s = plot.engine.AddSignal(80);
        for (int k = 0; k < 80; ++k) s->Data[k] = float(k);
        s->Rect = {0, 0, 40, 200};
        s->ScaleX = 2;
        s->ScaleY = 0.5f;
        s->ZeroY = 180;
        s->Color = kTrace;
        plot.engine.DrawLine(s);
        ASSERT_EQ(plot.image.Bitmap().size(), QSize(400 * ratio, 320 * ratio));
        EXPECT_EQ(plot.TopOf(0, kTrace), -1);  // the first column only starts the trace
        for (int c = 1; c < 40 * ratio; ++c)
            ASSERT_EQ(plot.TopOf(c, kTrace), 180 * ratio - 4 * c) << c;
        EXPECT_EQ(plot.TopOf(40 * ratio, kTrace), -1);
        // The record keeps its widget geometry.
        EXPECT_EQ(s->Rect, (TRectI{0, 0, 40, 200}));
        EXPECT_EQ(s->ScaleX, 2.0f);
        EXPECT_EQ(s->ZeroY, 180.0f);
    }
}

// The scales of a 2x plot: the same divisions, texts and ticks at twice the coordinates,
// lines one device pixel thin, labels twice the size, the clear covering whole widget
// pixels; the readouts the same as at 1x.
TEST(HiDpi, ScalesAndLabelsAtDeviceSize)
{
    struct Drawn {
        std::vector<int> gridRows, tickColumns;
        QRect labelInk;
        QString readout;
    };
    auto draw = [](int ratio) {
        Plot plot(ratio);
        TWaveData& e = plot.engine;
        TSignal* s = Scaled(e);
        e.ClearImg(s, 0xFF102030);
        EXPECT_EQ(plot.Px(30 * ratio, 0), 0xFF102030u);
        EXPECT_EQ(plot.Px(331 * ratio - 1, 300 * ratio), 0xFF102030u);
        EXPECT_EQ(plot.Px(331 * ratio, 300 * ratio), kBack);
        plot.image.Bitmap().fill(kBack);
        e.VertScaleW(s);
        e.DrawRuler(s, s->Rect.Bottom, e.RulerColor, s->Rect.Bottom);
        Drawn d;
        for (int y = 0; y < 300 * ratio; ++y)
            if (plot.Px(200 * ratio, y) == e.GridColor) d.gridRows.push_back(y);
        for (int x = 30 * ratio + 1; x < 330 * ratio; ++x)
            if (plot.Px(x, 10 * ratio) != kBack && plot.Px(x, 10 * ratio) != e.GridColor)
                d.tickColumns.push_back(x);
        // The value labels' letters, left of the axis.
        for (int y = 0; y < 300 * ratio; ++y)
            for (int x = 0; x < 30 * ratio - 1; ++x)
                if (plot.Px(x, y) != kBack) d.labelInk |= QRect(x, y, 1, 1);
        d.readout = e.VizirText(s, 180, 100);
        return d;
    };
    const Drawn one = draw(1), two = draw(2);
    EXPECT_EQ(one.gridRows, (std::vector<int>{50, 100, 200, 250}));
    ASSERT_EQ(two.gridRows.size(), one.gridRows.size());
    for (size_t i = 0; i < one.gridRows.size(); ++i) EXPECT_EQ(two.gridRows[i], 2 * one.gridRows[i]);
    ASSERT_FALSE(one.tickColumns.empty());
    ASSERT_EQ(two.tickColumns.size(), one.tickColumns.size());
    for (size_t i = 0; i < one.tickColumns.size(); ++i)
        EXPECT_NEAR(two.tickColumns[i], 2 * one.tickColumns[i], 1) << i;
    EXPECT_NEAR(two.labelInk.height(), 2 * one.labelInk.height(), 3);
    EXPECT_NEAR(two.labelInk.width(), 2 * one.labelInk.width(), 4);
    EXPECT_EQ(two.readout, one.readout);
}
