// The plot of a response beside the editor's points grid: frequency on a logarithmic
// axis, level in decibels (millivolts converted), the points marked and joined as the
// correction curve interpolates them. It reads the grid and the unit selector only.
#pragma once

#include <QRectF>
#include <QWidget>
#include <vector>

#include "transducers/Curve.h"

class TComboBox;
class TStringGrid;

namespace afc {

struct PlotAxes {
    int DecadeLo = 3, DecadeHi = 6;  // powers of ten of the frequency in hertz
    double LevelLo = -10, LevelHi = 10, LevelStep = 5;
};

// A step of 1, 2 or 5 times a power of ten that splits `span` in at most five parts.
double LevelStep(double span);
// Whole decades around the positive frequencies, whole steps around the levels.
PlotAxes AxesFor(const std::vector<CurvePoint>& points);
double ColumnOf(const PlotAxes& axes, const QRectF& area, double hz);
double RowOf(const PlotAxes& axes, const QRectF& area, double db);
// The readable points of a grid's response, in the grid's order.
std::vector<CurvePoint> ReadablePoints(const Response& response);

} // namespace afc

class TAchPlot : public QWidget {
    Q_OBJECT
public:
    static constexpr QRgb kMarkerColor = 0xFFFFD700;
    static constexpr QRgb kLineColor = 0xFF7CFC00;
    static constexpr int kMarkerHalf = 3;

    TAchPlot(const TStringGrid* points, const TComboBox* unit, QWidget* parent = nullptr);
    QSize sizeHint() const override { return {300, 200}; }
    QRectF PlotArea() const;
    afc::Response Shown() const;  // what the grid holds now

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const TStringGrid* points_;
    const TComboBox* unit_;
};
