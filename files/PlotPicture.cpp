#include "files/PlotPicture.h"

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

bool SavePlotPicture(const QString& fileName, const QImage& picture)
{
    if (picture.isNull()) return false;
    TSafeFile file(fileName);
    return file.Open() && picture.save(&file, "PNG") && file.Commit();
}
