#include "platform/Image.h"

#include <QPaintEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "platform/LargePages.h"

TImage::TImage(QWidget* parent) : QWidget(parent) {}

void TImage::SetBackground(uint32_t argb)
{
    background_ = argb | 0xFF000000u;
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TImage::SetBitmapSize(int w, int h)
{
    SetBitmap(w, h, devicePixelRatioF());
    followsScreen_ = true;
}

void TImage::SetBitmapSize(int w, int h, double ratio)
{
    SetBitmap(w, h, ratio);
    followsScreen_ = false;
}

void TImage::SetBitmap(int w, int h, double ratio)
{
    ratioNotified_ = false;
    ratio_ = ratio > 0 && std::isfinite(ratio) ? ratio : 1.0;
    const int dw = int(std::lround(std::max(w, 0) * ratio_));
    const int dh = int(std::lround(std::max(h, 0) * ratio_));
    bitmap_ = LargePageImage(dw, dh, QImage::Format_ARGB32_Premultiplied);
    bitmap_.fill(background_ ? QColor::fromRgba(*background_) : QColor(Qt::transparent));
    update();
}

void TImage::CheckRatio()
{
    if (!followsScreen_ || ratioNotified_ || devicePixelRatioF() == ratio_) return;
    ratioNotified_ = true;
    emit PixelRatioChanged();
}

bool TImage::event(QEvent* event)
{
    const bool done = QWidget::event(event);
    // Which event tells of a new ratio depends on the Qt release; the paint of the
    // window on its new pixels always comes, and catches what none of them told.
#if QT_VERSION >= QT_VERSION_CHECK(6, 6, 0)
    if (event->type() == QEvent::DevicePixelRatioChange) CheckRatio();
#endif
    if (event->type() == QEvent::ScreenChangeInternal) CheckRatio();
    return done;
}

QRect TImage::WidgetArea(const QRect& bitmapArea) const
{
    if (ratio_ == 1 || bitmapArea.isEmpty()) return bitmapArea;
    const int left = int(std::floor(bitmapArea.left() / ratio_));
    const int top = int(std::floor(bitmapArea.top() / ratio_));
    const int right = int(std::ceil((bitmapArea.right() + 1) / ratio_));
    const int bottom = int(std::ceil((bitmapArea.bottom() + 1) / ratio_));
    return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

void TImage::UpdateBitmapArea(const QRect& area)
{
    update(WidgetArea(area));
}

void TImage::paintEvent(QPaintEvent* event)
{
    CheckRatio();
    QPainter p(this);
    // The bitmap's pixels are the screen's: each one lands on one device pixel.
    const QRectF shown(0, 0, bitmap_.width() / ratio_, bitmap_.height() / ratio_);
    if (!background_) {
        if (!bitmap_.isNull()) p.drawImage(shown, bitmap_);
        return;
    }
    // Opaque: every pixel of the event is painted here, the bitmap's by a plain copy.
    const QRegion outside = QRegion(event->rect()) - QRegion(shown.toAlignedRect());
    for (const QRect& r : outside) p.fillRect(r, QColor::fromRgba(*background_));
    p.setCompositionMode(QPainter::CompositionMode_Source);
    if (ratio_ == 1) {
        p.drawImage(event->rect().topLeft(), bitmap_, event->rect());
        return;
    }
    const QRectF target = QRectF(event->rect()) & shown;
    const QRectF source(target.x() * ratio_, target.y() * ratio_, target.width() * ratio_,
                        target.height() * ratio_);
    p.drawImage(target, bitmap_, source);
}
