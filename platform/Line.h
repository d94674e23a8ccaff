// A line control laid over the plot: a horizontal or vertical stroke filling the
// widget's long side. The engine moves it by its geometry and visibility.
#pragma once

#include <QImage>
#include <QWidget>
#include <cstdint>

class TLine : public QWidget {
    Q_OBJECT
public:
    TLine(Qt::Orientation orientation, uint32_t argb, int thickness, Qt::PenStyle style,
          QWidget* parent = nullptr);
    void SetStrokeColor(uint32_t argb);
    uint32_t StrokeColor() const { return argb_; }
    Qt::Orientation Orientation() const { return orientation_; }
    int Thickness() const { return thickness_; }

    // Geometry in the parent's (the plot image's) pixel coordinates.
    void SetLeft(int x) { move(x, y()); }
    void SetTop(int y) { move(x(), y); }
    void SetWidth(int w) { resize(w, height()); }
    void SetHeight(int h) { resize(width(), h); }
    // The first row (horizontal) or column (vertical) of the widget that the stroke
    // covers, and a move that puts that row or column at `at` of the parent.
    int StrokeOffset() const;
    void SetStrokeRow(int at) { SetTop(at - StrokeOffset()); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void Stroke(QPainter& p) const;
    bool Cacheable(const QPainter& p) const;
    Qt::Orientation orientation_;
    uint32_t argb_;
    int thickness_;
    Qt::PenStyle style_;
    // The stroke as drawn, for a line that repaints over every pass of the plot; a
    // dotted pen costs the painter's dasher on each of them otherwise.
    QImage drawn_;
    uint32_t drawnArgb_ = 0;
};
