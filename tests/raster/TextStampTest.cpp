// Scale labels copied from their kept pixels are the painter's own text, wherever they
// stand and whatever lies under them.
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include "raster/LabelFont.h"
#include "raster/TextStamp.h"

namespace {

constexpr uint32_t kBack = 0xFF2F4F4F;
constexpr uint32_t kInk = 0xFF98FB98;
const char* const kTexts[] = {"0", "-180", "20", "100", "1,5", "-0,25", "180 мВ", "мкс", "МГц", "-90 дБм"};

QImage Plot()
{
    QImage image(120, 60, QImage::Format_ARGB32_Premultiplied);
    image.fill(kBack);
    return image;
}

void SetUpPainter(QPainter& p)
{
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setFont(LabelFont());
    p.setPen(QPen(QColor::fromRgba(kInk), 1));
}

// The text as the painter draws it in the box of its measured size.
void Painted(QImage& image, int x, int y, const QString& text, bool right)
{
    QPainter p(&image);
    SetUpPainter(p);
    const QFontMetrics m(p.font());
    const int w = m.horizontalAdvance(text);
    const int left = right ? x - w : x;
    p.drawText(QRect(left, y, w, m.height()),
               (right ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter | Qt::TextSingleLine, text);
}

void Stamped(TTextStamps& stamps, QImage& image, int x, int y, const QString& text, bool right)
{
    QPainter p(&image);
    SetUpPainter(p);
    stamps.Draw(p, x, y, text, right, kBack);
}

} // namespace

// Drawn twice, so that the second draw is a copy; at places inside the image and
// reaching past each of its edges.
TEST(TextStamps, CopiedLabelIsThePaintersText)
{
    const QPoint places[] = {{40, 20}, {-5, 20}, {110, 20}, {40, -6}, {40, 55}, {-3, -4}};
    TTextStamps stamps;
    for (const char* t : kTexts)
        for (bool right : {false, true})
            for (const QPoint& at : places) {
                const QString text = QString::fromUtf8(t);
                SCOPED_TRACE(testing::Message() << t << (right ? " right " : " left ") << at.x() << "," << at.y());
                QImage expected = Plot();
                Painted(expected, at.x(), at.y(), text, right);
                for (int pass = 0; pass < 2; ++pass) {
                    const int64_t copied = stamps.Copied();
                    QImage image = Plot();
                    Stamped(stamps, image, at.x(), at.y(), text, right);
                    ASSERT_EQ(image, expected) << "pass " << pass;
                    EXPECT_EQ(stamps.Copied(), copied + 1) << "pass " << pass;
                }
            }
}

// A label over a trace, or over another label, is drawn by the painter there, so that
// it blends with what it covers exactly as before.
TEST(TextStamps, LabelOverOtherPixelsBlendsWithThem)
{
    TTextStamps stamps;
    const QString text = QStringLiteral("180 мВ");
    QImage warm = Plot();
    Stamped(stamps, warm, 10, 10, text, false);  // kept
    auto withTrace = [] {
        QImage image = Plot();
        for (int y = 0; y < image.height(); ++y) image.setPixel(22, y, 0xFFFFD700);
        return image;
    };
    QImage expected = withTrace(), image = withTrace();
    Painted(expected, 10, 10, text, false);
    const int64_t copied = stamps.Copied();
    Stamped(stamps, image, 10, 10, text, false);
    EXPECT_EQ(image, expected);
    EXPECT_EQ(stamps.Copied(), copied) << "drawn, not copied";

    QImage twice = Plot(), painted = Plot();
    Stamped(stamps, twice, 10, 10, text, false);
    Stamped(stamps, twice, 10, 10, text, false);
    Painted(painted, 10, 10, text, false);
    Painted(painted, 10, 10, text, false);
    EXPECT_EQ(twice, painted);
}

// The box's size is the painter's measure of the text, for each face and text.
TEST(TextStamps, BoxIsTheMeasuredSize)
{
    TTextStamps stamps;
    QImage image = Plot();
    QPainter p(&image);
    for (const QFont& font : {LabelFont(), QFont()}) {
        p.setFont(font);
        const QFontMetrics m(font);
        for (const char* t : kTexts) {
            const QString text = QString::fromUtf8(t);
            EXPECT_EQ(stamps.Width(p, text), m.horizontalAdvance(text)) << t;
        }
        EXPECT_EQ(stamps.Height(p), m.height());
    }
}
