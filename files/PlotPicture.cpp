#include "files/PlotPicture.h"

#include <QBuffer>
#include <QFont>
#include <QPainter>

#include "platform/SafeWrite.h"

QImage PlotPicture(const QImage& plot, const QString& caption, uint32_t background)
{
    QImage picture(plot.width(), plot.height() + kPictureMargin, QImage::Format_ARGB32);
    picture.fill(QColor::fromRgba(background));
    QPainter p(&picture);
    p.setPen(Qt::white);
    QFont font = p.font();
    font.setPixelSize(kPictureMargin * 2 / 3);
    p.setFont(font);
    p.drawText(QRect(4, 0, picture.width() - 8, kPictureMargin), Qt::AlignVCenter | Qt::AlignLeft,
               caption);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(0, kPictureMargin, plot.convertToFormat(QImage::Format_ARGB32));
    return picture;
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
