// A real plot image with one engine drawing into it, and pixel queries over it.
#pragma once

#include <QImage>
#include <gtest/gtest.h>
#include <optional>
#include <utility>

#include "platform/Image.h"
#include "wavelib/Engine.h"

inline constexpr QRgb kBack = 0xFF000000;
inline constexpr uint32_t kTrace = 0xFFFF0000;

class PlotTest : public ::testing::Test {
protected:
    // An image of w x h pixels; the engine's margins are zero, so SetCanvas gives a
    // record the whole image as its rectangle unless a test sets Rect itself.
    void MakePlot(int w, int h)
    {
        image.SetBitmapSize(w, h);
        image.Bitmap().fill(kBack);
        engine.MarginLeft = 0;
        engine.MarginBottom = 0;
        engine.Border = 0;
        engine.SetCanvas(nullptr, 0, 0, w, h, &image, nullptr, nullptr);
    }

    void SetUp() override { MakePlot(400, 260); }

    TSignal* Signal(int n, TRectI rect, uint32_t colour = kTrace)
    {
        TSignal* s = engine.AddSignal(n);
        s->Rect = rect;
        s->Color = colour;
        return s;
    }

    QRgb Px(int x, int y) const { return image.Bitmap().pixel(x, y); }

    // First and last row of column x whose pixel is `colour`; none when no pixel is.
    std::optional<std::pair<int, int>> RowsOf(int x, QRgb colour) const
    {
        std::optional<std::pair<int, int>> span;
        for (int y = 0; y < image.Bitmap().height(); ++y) {
            if (Px(x, y) != colour) continue;
            if (!span) span = std::make_pair(y, y);
            span->second = y;
        }
        return span;
    }

    // Pixels anywhere in the image that differ from the background.
    int PaintedOutside(const TRectI& r) const
    {
        int n = 0;
        const QImage& img = image.Bitmap();
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) {
                const bool inside = x >= r.Left && x <= r.Right && y >= r.Top && y <= r.Bottom;
                if (!inside && img.pixel(x, y) != kBack) ++n;
            }
        return n;
    }

    TImage image;
    TWaveData engine;
};
