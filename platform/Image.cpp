#include "platform/Image.h"

#include <QPainter>
#include <algorithm>

TImage::TImage(QWidget* parent) : QWidget(parent) {}

void TImage::SetBitmapSize(int w, int h)
{
    bitmap_ = QImage(std::max(w, 0), std::max(h, 0), QImage::Format_ARGB32_Premultiplied);
    bitmap_.fill(Qt::transparent);
    update();
}

void TImage::paintEvent(QPaintEvent*)
{
    if (bitmap_.isNull()) return;
    QPainter p(this);
    p.drawImage(0, 0, bitmap_);
}
