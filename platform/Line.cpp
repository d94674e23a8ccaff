#include "platform/Line.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPen>

TLine::TLine(Qt::Orientation orientation, uint32_t argb, int thickness, Qt::PenStyle style,
             QWidget* parent)
    : QWidget(parent), orientation_(orientation), argb_(argb), thickness_(thickness), style_(style)
{
}

void TLine::SetStrokeColor(uint32_t argb)
{
    if (argb == argb_) return;
    argb_ = argb;
    update();
}

void TLine::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    QPen pen(QColor::fromRgba(argb_));
    pen.setWidth(thickness_ < 1 ? 1 : thickness_);
    pen.setStyle(style_);
    pen.setCapStyle(Qt::FlatCap);
    p.setPen(pen);
    if (orientation_ == Qt::Horizontal) {
        const qreal y = height() / 2.0;
        p.drawLine(QPointF(0, y), QPointF(width(), y));
    } else {
        const qreal x = width() / 2.0;
        p.drawLine(QPointF(x, 0), QPointF(x, height()));
    }
}

// The line lies over the plot image; the pointer is meant for the image, so every mouse
// event goes on to the parent.
void TLine::mousePressEvent(QMouseEvent* event) { event->ignore(); }
void TLine::mouseReleaseEvent(QMouseEvent* event) { event->ignore(); }
void TLine::mouseMoveEvent(QMouseEvent* event) { event->ignore(); }
void TLine::mouseDoubleClickEvent(QMouseEvent* event) { event->ignore(); }
