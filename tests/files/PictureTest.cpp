// The plot picture: its size at each scale, the plot within it, and the legend's
// colour squares; the same picture on the clipboard.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

#include "files/PlotPicture.h"
#include "platform/Image.h"
#include "tests/files/Jobs.h"

namespace {

// The bounding box of the pixels of `argb` in `band` of the picture.
QRect Find(const QImage& picture, QRect band, uint32_t argb)
{
    QRect box;
    for (int y = band.top(); y <= band.bottom(); ++y)
        for (int x = band.left(); x <= band.right(); ++x)
            if (picture.pixel(x, y) == argb) box |= QRect(x, y, 1, 1);
    return box;
}

bool HasText(const QImage& picture, QRect band)
{
    for (int y = band.top(); y <= band.bottom(); ++y)
        for (int x = band.left(); x <= band.right(); ++x)
            if (qGray(picture.pixel(x, y)) > 160) return true;
    return false;
}

struct Case {
    const char* name;
    const char* file;
    int scale;
    bool spectrum;
    bool secondOn;
};

} // namespace

TEST(Picture, ThePlotStandsBetweenItsHeadAndItsLegendAtTheAskedScale)
{
    for (const Case c : {Case{"screen pixels", "a.png", 1, false, true},
                         Case{"twice, by the name", "a@2x.png", 2, false, true},
                         Case{"spectrum, one channel", "f.png", 1, true, false}}) {
        SCOPED_TRACE(c.name);
        QTemporaryDir store;
        WindowFixture w(WithDemoData);
        Start(w, c.secondOn);
        if (c.spectrum) w->cb_Spec->SetItemIndex(2);
        w->btRunClick(nullptr);
        const QImage plot = w->Im->Bitmap().convertToFormat(QImage::Format_ARGB32);
        ASSERT_FALSE(plot.isNull());
        const QString path = store.filePath(c.file);
        ASSERT_TRUE(Save(w, path));
        ExpectIdle(w);

        const QImage picture = QImage(path).convertToFormat(QImage::Format_ARGB32);
        const int s = c.scale;
        const int rows = c.spectrum ? 3 : 2;  // settings (and spectrum settings), channels
        const int legendTop = (kPictureMargin + plot.height()) * s;
        ASSERT_EQ(picture.size(), QSize(plot.width() * s, legendTop + (2 * kLegendPad + rows * kLegendRow) * s));
        EXPECT_TRUE(picture.copy(0, kPictureMargin * s, plot.width() * s, plot.height() * s) ==
                    plot.scaled(plot.size() * s));
        EXPECT_TRUE(HasText(picture, QRect(0, 0, picture.width(), kPictureMargin * s))) << "the head line";
        EXPECT_TRUE(HasText(picture, QRect(0, legendTop, picture.width(), kLegendRow * s))) << "the settings";

        // One colour square per enabled channel, in the legend's last line, left to right.
        const QRect channelsRow(0, legendTop + (kLegendPad + (rows - 1) * kLegendRow) * s, picture.width(),
                                kLegendRow * s);
        const QRect first = Find(picture, channelsRow, w->KanColor[0]);
        EXPECT_EQ(first.size(), QSize(kSwatch, kSwatch) * s);
        const QRect second = Find(picture, channelsRow, w->KanColor[1]);
        if (c.secondOn) {
            EXPECT_EQ(second.size(), QSize(kSwatch, kSwatch) * s);
            EXPECT_GT(second.left(), first.right() + 40 * s) << "after channel 1's text";
        } else {
            EXPECT_TRUE(second.isNull());
        }
    }
}

TEST(Picture, CtrlCCopiesThePictureAndCtrlShiftCTwiceItsSize)
{
    WindowFixture w(WithDemoData);
    Start(w, true);
    w->btRunClick(nullptr);
    const QImage expected = w->Picture(1);
    w->activateWindow();
    w->Im->setFocus();
    QApplication::clipboard()->clear();
    QTest::keyClick(w->Im, Qt::Key_C, Qt::ControlModifier);
    const QImage copied = QApplication::clipboard()->image().convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(copied.size(), expected.size());
    const QRect plot(0, kPictureMargin, w->Im->Bitmap().width(), w->Im->Bitmap().height());
    EXPECT_TRUE(copied.copy(plot) == expected.copy(plot));
    EXPECT_TRUE(copied.copy(0, plot.bottom() + 1, copied.width(), copied.height() - plot.bottom() - 1) ==
                expected.copy(0, plot.bottom() + 1, copied.width(), copied.height() - plot.bottom() - 1))
        << "the same legend";

    QTest::keyClick(w->Im, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(QApplication::clipboard()->image().size(), expected.size() * 2);
}

// A plot drawn at two device pixels per widget pixel: the picture is laid out in widget
// pixels, and at twice their size it takes the plot's own pixels as they are.
TEST(Picture, APlotAtTwiceTheScreensPixelsKeepsItsDetailAtTwiceTheSize)
{
    QImage plot(40, 30, QImage::Format_ARGB32);
    for (int y = 0; y < plot.height(); ++y)
        for (int x = 0; x < plot.width(); ++x) plot.setPixel(x, y, (x + y) % 2 ? 0xFF00FF00u : 0xFF000000u);
    const TPictureLegend legend;  // no legend lines: the picture is the head and the plot
    for (const int s : {1, 2}) {
        SCOPED_TRACE(s);
        const QImage picture = PlotPicture(plot, legend, 0xFF000000u, s, 2.0);
        ASSERT_EQ(picture.size(), QSize(20 * s, (kPictureMargin + 15) * s));
        const QImage body = picture.copy(0, kPictureMargin * s, 20 * s, 15 * s);
        EXPECT_TRUE(body == (s == 2 ? plot : plot.scaled(20, 15, Qt::IgnoreAspectRatio, Qt::FastTransformation)));
    }
}
