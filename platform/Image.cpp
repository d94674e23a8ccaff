#include "platform/Image.h"

#include <QPaintEvent>
#include <QPainter>
#include <algorithm>

#include "platform/LargePages.h"

TImage::TImage(QWidget* parent) : QWidget(parent) {}

void TImage::SetBackground(uint32_t argb)
{
    background_ = argb | 0xFF000000u;
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TImage::SetBitmapSize(int w, int h)
{
    bitmap_ = LargePageImage(std::max(w, 0), std::max(h, 0), QImage::Format_ARGB32_Premultiplied);
    bitmap_.fill(background_ ? QColor::fromRgba(*background_) : QColor(Qt::transparent));
    update();
}

void TImage::paintEvent(QPaintEvent* event)
{
    QPainter p(this);
    if (!background_) {
        if (!bitmap_.isNull()) p.drawImage(0, 0, bitmap_);
        return;
    }
    // Opaque: every pixel of the event is painted here, the bitmap's by a plain copy.
    const QRegion outside = QRegion(event->rect()) - QRegion(bitmap_.rect());
    for (const QRect& r : outside) p.fillRect(r, QColor::fromRgba(*background_));
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(event->rect().topLeft(), bitmap_, event->rect());
}
