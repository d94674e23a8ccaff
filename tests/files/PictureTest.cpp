/*
 * Saves the plot through the file button and compares the picture read back from disk with the
 * bitmap on screen, pixel by pixel below the caption margin.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QTemporaryDir>

#include "files/PlotPicture.h"
#include "platform/Image.h"
#include "tests/files/Jobs.h"

TEST(Picture, ThePlotIsSavedAtItsPixelSizeUnderTheCaption)
{
    QTemporaryDir store;
    WindowFixture w(WithDemoData);
    Start(w, true);
    w->btRunClick(nullptr);
    // Both sides are brought to ARGB32, since images of different formats do not compare equal.
    const QImage plot = w->Im->Bitmap().convertToFormat(QImage::Format_ARGB32);
    ASSERT_FALSE(plot.isNull());
    const QString path = store.filePath("a.png");
    ASSERT_TRUE(Save(w, path));
    ExpectIdle(w);

    const QImage picture(path);
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(picture.size(), QSize(plot.width(), plot.height() + kPictureMargin));
    const QImage area = picture.copy(0, kPictureMargin, plot.width(), plot.height())
                            .convertToFormat(QImage::Format_ARGB32);
    EXPECT_TRUE(area == plot);
    // the caption is drawn into the margin
    const QImage margin = picture.copy(0, 0, picture.width(), kPictureMargin);
    // One pixel unlike the corner is enough; the wording of the caption is not checked.
    bool written = false;
    for (int x = 0; x < margin.width() && !written; ++x)
        for (int y = 0; y < kPictureMargin; ++y)
            if (margin.pixel(x, y) != margin.pixel(0, 0)) written = true;
    EXPECT_TRUE(written);
}
