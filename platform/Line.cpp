#include "platform/Line.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPen>
#include <cmath>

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
    if (!Cacheable(p)) {
        Stroke(p);
        return;
    }
    if (drawn_.size() != size() || drawnArgb_ != argb_) {
        drawn_ = QImage(size(), QImage::Format_ARGB32_Premultiplied);
        drawn_.fill(Qt::transparent);
        QPainter q(&drawn_);
        Stroke(q);
        drawnArgb_ = argb_;
    }
    p.drawImage(0, 0, drawn_);
}

// The stroke is centred across the widget; unsmoothed, it covers the pixels whose
// centres lie above its near edge, up to and on its far edge.
int TLine::StrokeOffset() const
{
    const int across = orientation_ == Qt::Horizontal ? height() : width();
    const double pen = thickness_ < 1 ? 1 : thickness_;
    return int(std::floor(across / 2.0 - pen / 2.0 - 0.5)) + 1;
}

void TLine::Stroke(QPainter& p) const
{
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

// An opaque stroke drawn without smoothing sets each of its pixels whole or leaves it,
// so the kept stroke copied over what lies under it gives the same pixels.
bool TLine::Cacheable(const QPainter& p) const
{
    return (argb_ >> 24) == 0xFF && !p.testRenderHint(QPainter::Antialiasing) &&
           p.device()->devicePixelRatio() == 1 && p.transform().isIdentity() &&
           p.compositionMode() == QPainter::CompositionMode_SourceOver;
}

// The line lies over the plot image; the pointer is meant for the image, so every mouse
// event goes on to the parent.
void TLine::mousePressEvent(QMouseEvent* event) { event->ignore(); }
void TLine::mouseReleaseEvent(QMouseEvent* event) { event->ignore(); }
void TLine::mouseMoveEvent(QMouseEvent* event) { event->ignore(); }
void TLine::mouseDoubleClickEvent(QMouseEvent* event) { event->ignore(); }
