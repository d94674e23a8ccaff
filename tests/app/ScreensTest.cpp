// A window moved to a screen of another device pixel ratio: the plot is laid out and
// drawn again on the new screen's pixels at once, not at the next resize.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>
#include <QSet>
#include <QWindow>

#include "platform/Image.h"
#include "tests/common/WindowFixture.h"

namespace {

int Colours(const QImage& image)
{
    QSet<QRgb> seen;
    for (int y = 0; y < image.height(); y += 3)
        for (int x = 0; x < image.width(); x += 3) seen.insert(image.pixel(x, y));
    return int(seen.size());
}

} // namespace

TEST(Screens, ThePlotFollowsTheScreensPixelRatio)
{
    const QList<QScreen*> screens = QGuiApplication::screens();
    ASSERT_EQ(screens.size(), 2);
    WindowFixture w(WithDemoData);
    w->windowHandle()->setScreen(screens[0]);
    ASSERT_TRUE(WaitFor([&] { return w->Im->PixelRatio() == 1; }));
    const QSize widget = w->Im->size();

    for (const int ratio : {2, 1}) {
        SCOPED_TRACE(ratio);
        w->windowHandle()->setScreen(screens[ratio - 1]);
        EXPECT_TRUE(WaitFor([&] { return w->Im->PixelRatio() == ratio; }));
        EXPECT_EQ(w->Im->size(), widget);
        EXPECT_EQ(w->Im->Bitmap().size(), widget * ratio);
        // Drawn again: the grid, its labels and the zero line, not a bare background.
        EXPECT_GT(Colours(w->Im->Bitmap()), 2);
    }
}

// A bitmap given a ratio of its own keeps it wherever the widget shows.
TEST(Screens, AGivenRatioStays)
{
    for (const bool given : {false, true}) {
        SCOPED_TRACE(given);
        TImage image;
        image.resize(40, 30);
        image.show();
        image.windowHandle()->setScreen(QGuiApplication::screens()[0]);
        if (given)
            image.SetBitmapSize(40, 30, 1);
        else
            image.SetBitmapSize(40, 30);
        int told = 0;
        QObject::connect(&image, &TImage::PixelRatioChanged, [&] {
            ++told;
            image.SetBitmapSize(40, 30);
        });
        image.windowHandle()->setScreen(QGuiApplication::screens()[1]);
        WaitFor([] { return false; }, 100);
        EXPECT_EQ(told, given ? 0 : 1);
        EXPECT_EQ(image.PixelRatio(), given ? 1 : 2);
    }
}
