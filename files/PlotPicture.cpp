/*
 * Composes one image from top to bottom, a head line, the plot and the legend, and encodes it as
 * PNG. The plot is resized first, because its width becomes the width of the picture and limits
 * the texts above and below it. The layout constants are plot pixels, and each part multiplies
 * them by the same whole scale, so a picture at scale 2 has the same layout with finer text.
 * Nothing is kept between calls: the legend arrives as plain data and no window is touched.
 */
#include "files/PlotPicture.h"

#include <QBuffer>
#include <QFileInfo>
#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "platform/SafeWrite.h"

namespace {

constexpr int kGap = 14;    // between the channels of a line
constexpr int kIndent = 6;  // the texts' left edge

// Unscaled height; the caller multiplies it. All channels share one row, so two settings lines and
// any channels make 3 rows: 2 * 6 + 3 * 20 = 72.
int LegendHeight(const TPictureLegend& legend)
{
    const int rows = int(legend.Settings.size()) + (legend.Channels.empty() ? 0 : 1);
    return rows == 0 ? 0 : 2 * kLegendPad + rows * kLegendRow;
}

QFont TextFont(int pixels)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(pixels);
    return font;
}

void DrawHead(QPainter& p, const TPictureLegend& legend, int width, int s)
{
    p.setFont(TextFont(kPictureMargin * 2 / 3 * s));
    const QRect line(kIndent * s, 0, width - 2 * kIndent * s, kPictureMargin * s);
    p.drawText(line, Qt::AlignVCenter | Qt::AlignRight, legend.Stamp);
    // The stamp's width and a gap are set aside first, and the caption is shortened to what
    // remains, so a long caption does not run into the time.
    const int stampW = p.fontMetrics().horizontalAdvance(legend.Stamp) + kGap * s;
    p.drawText(line.adjusted(0, 0, -stampW, 0), Qt::AlignVCenter | Qt::AlignLeft,
               p.fontMetrics().elidedText(legend.Caption, Qt::ElideMiddle, line.width() - stampW));
}

void DrawLegend(QPainter& p, const TPictureLegend& legend, int top, int width, int s)
{
    p.setFont(TextFont(13 * s));
    const QFontMetrics m = p.fontMetrics();
    int y = top + kLegendPad * s;
    const int right = width - kIndent * s;
    for (const QString& line : legend.Settings) {
        const QRect row(kIndent * s, y, right - kIndent * s, kLegendRow * s);
        p.drawText(row, Qt::AlignVCenter | Qt::AlignLeft, m.elidedText(line, Qt::ElideRight, row.width()));
        y += kLegendRow * s;
    }
    int x = kIndent * s;
    for (const TLegendChannel& c : legend.Channels) {
        const int swatchTop = y + (kLegendRow - kSwatch) / 2 * s;
        p.fillRect(x, swatchTop, kSwatch * s, kSwatch * s, QColor::fromRgba(c.Color));
        x += (kSwatch + 4) * s;
        // Once x has passed the right edge the room left is negative; it is held at 0 so that x
        // still moves forward for the next channel.
        const int w = std::min(m.horizontalAdvance(c.Text), std::max(0, right - x));
        p.drawText(QRect(x, y, w, kLegendRow * s), Qt::AlignVCenter | Qt::AlignLeft,
                   m.elidedText(c.Text, Qt::ElideRight, w));
        x += w + kGap * s;
    }
}

// The plot at `s` times its widget pixels.
QImage PlotBody(const QImage& plot, int s, double plotRatio)
{
    const QImage body = plot.convertToFormat(QImage::Format_ARGB32);
    const double ratio = plotRatio > 0 ? plotRatio : 1;
    // Device pixels go back to widget pixels before scaling: a bitmap 1500 wide at ratio 1.5 is
    // 1000 widget pixels, so scale 2 gives 2000. At ratio 2 and scale 2 the sizes agree and the
    // bitmap is used unscaled.
    const QSize target(int(std::lround(body.width() / ratio)) * s, int(std::lround(body.height() / ratio)) * s);
    if (body.size() == target) return body;
    // Whole pixels: the traces' edges stay as sharp as on the screen.
    return body.scaled(target, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

} // namespace

QImage PlotPicture(const QImage& plot, const TPictureLegend& legend, uint32_t background, int scale,
                   double plotRatio)
{
    const int s = std::max(scale, 1);
    const QImage body = PlotBody(plot, s, plotRatio);
    const int width = body.width();
    const int plotTop = kPictureMargin * s;
    const int legendTop = plotTop + body.height();
    QImage picture(width, legendTop + LegendHeight(legend) * s, QImage::Format_ARGB32);
    // An empty plot gives width 0 and so a null image, as does a failed allocation. It is returned
    // before a painter is opened on it, and SavePlotPicture turns it into false.
    if (picture.isNull()) return picture;
    picture.fill(QColor::fromRgba(background));
    QPainter p(&picture);
    p.setPen(Qt::white);
    DrawHead(p, legend, width, s);
    // Source copies the plot's pixels, alpha included, instead of blending them with the
    // background. The legend needs SourceOver back, or the soft edges of its letters would replace
    // the background rather than mix with it.
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(0, plotTop, body);
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    DrawLegend(p, legend, legendTop, width, s);
    return picture;
}

int PictureScale(const QString& fileName)
{
    return QFileInfo(fileName).completeBaseName().endsWith(QStringLiteral("@2x")) ? 2 : 1;
}

// Encoded in memory first: the encoder's own error path, taken when a write into the file
// fails half-way, loses its row buffers.
bool SavePlotPicture(const QString& fileName, const QImage& picture)
{
    if (picture.isNull()) return false;
    QByteArray png;
    QBuffer buffer(&png);
    if (!buffer.open(QIODevice::WriteOnly) || !picture.save(&buffer, "PNG")) return false;
    return WriteWholeFile(fileName, png);
}
