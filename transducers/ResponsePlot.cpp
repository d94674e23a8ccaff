/*
 * Draws the edited frequency response: levels in decibels over a logarithmic frequency axis. On
 * each paint the widget reads the point grid and the unit box afresh, drops rows that do not
 * convert, fits the axes to the rest and draws grid, curve and markers in that order. It keeps no
 * copy of the points, so after an edit a call to update() is enough. ColumnOf and RowOf map values
 * to pixels for everything drawn, which keeps grid, curve and markers aligned.
 */
#include "transducers/ResponsePlot.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

#include "acquisition/Processing.h"
#include "platform/ComboBox.h"
#include "platform/Formats.h"
#include "transducers/StringGrid.h"

namespace afc {

// Rounds a fifth of the span up to 1, 2 or 5 times a power of ten, so at most five steps cover the
// span. A span of 12 gives 2.4 and so 5; a span of 37 gives 7.4, above 5, and so 10. A zero,
// negative, infinite or NaN span gives 1.
double LevelStep(double span)
{
    if (!(span > 0) || !std::isfinite(span)) return 1;
    const double raw = span / 5;
    const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
    for (double m : {1.0, 2.0, 5.0})
        if (m * magnitude >= raw) return m * magnitude;
    return 10 * magnitude;
}

// Widens the ranges to whole decades and whole level steps. Points from 200 Hz to 30 kHz give
// decades 2 to 5; levels from -3 to 14 give a step of 5 and the range -5 to 15. Without points the
// defaults of PlotAxes stay.
PlotAxes AxesFor(const std::vector<CurvePoint>& points)
{
    PlotAxes axes;
    double fLo = INFINITY, fHi = -INFINITY, aLo = INFINITY, aHi = -INFINITY;
    for (const CurvePoint& p : points) {
        aLo = std::min(aLo, double(p.Db));
        aHi = std::max(aHi, double(p.Db));
        // A frequency of zero or less has no logarithm; such a point still counts for the level
        // range.
        if (p.Hz <= 0) continue;
        fLo = std::min(fLo, double(p.Hz));
        fHi = std::max(fHi, double(p.Hz));
    }
    if (fLo <= fHi) {
        axes.DecadeLo = int(std::floor(std::log10(fLo)));
        // At least one decade is kept: a single point at 1000 Hz gives 3 to 4, so ColumnOf never
        // divides by zero for these axes.
        axes.DecadeHi = std::max(int(std::ceil(std::log10(fHi))), axes.DecadeLo + 1);
    }
    if (aLo <= aHi) {
        const double step = LevelStep(aHi - aLo);
        axes.LevelStep = step;
        axes.LevelLo = std::floor(aLo / step) * step;
        axes.LevelHi = std::ceil(aHi / step) * step;
        // Happens when all levels are equal and lie on a step: three points at 4 give 4 to 4,
        // widened to 3 to 5.
        if (axes.LevelHi <= axes.LevelLo) {
            axes.LevelLo -= step;
            axes.LevelHi += step;
        }
    }
    return axes;
}

// `hz` must be above zero. With decades 2 to 5, 1000 Hz lies one third of the way across.
double ColumnOf(const PlotAxes& axes, const QRectF& area, double hz)
{
    const double decades = axes.DecadeHi - axes.DecadeLo;
    return area.left() + (std::log10(hz) - axes.DecadeLo) / decades * area.width();
}

// Pixel rows grow downwards, so the highest level is at the top: with levels -5 to 15, 15 maps to
// the top edge and 5 to the middle.
double RowOf(const PlotAxes& axes, const QRectF& area, double db)
{
    return area.top() + (axes.LevelHi - db) / (axes.LevelHi - axes.LevelLo) * area.height();
}

// Rows that ToCurvePoint cannot turn into a point are skipped, so a half-typed value does not stop
// the drawing.
std::vector<CurvePoint> ReadablePoints(const Response& response)
{
    std::vector<CurvePoint> points;
    for (const PointText& p : response.Points)
        if (const auto point = ToCurvePoint(p, response.Unit)) points.push_back(*point);
    return points;
}

} // namespace afc

namespace {

constexpr QRgb kBackground = 0xFF202020;
constexpr QRgb kGrid = 0xFF505050;
constexpr QRgb kText = 0xFFC0C0C0;

void DrawGrid(QPainter& p, const afc::PlotAxes& axes, const QRectF& area)
{
    p.setPen(QColor::fromRgba(kGrid));
    const int decades = axes.DecadeHi - axes.DecadeLo;
    // every decade gets a line, every n-th a label, so that labels keep apart
    const int labelEvery = std::max(1, int(std::ceil(decades * 44.0 / area.width())));
    // With an area 156 pixels wide, six decades need 264 pixels for labels, and 264 / 156 rounded
    // up labels every second line.
    for (int d = axes.DecadeLo; d <= axes.DecadeHi; ++d) {
        const double x = afc::ColumnOf(axes, area, std::pow(10.0, d));
        p.drawLine(QPointF(x, area.top()), QPointF(x, area.bottom()));
        if ((d - axes.DecadeLo) % labelEvery != 0) continue;
        p.setPen(QColor::fromRgba(kText));
        const QString label = FloatToStr(std::pow(10.0, d - 3));  // the grid's kilohertz
        // centred under its line, but never past the widget's edges
        const double w = p.fontMetrics().horizontalAdvance(label) + 2;
        const double left = std::clamp(x - w / 2, 0.0, std::max(p.device()->width() - w, 0.0));
        p.drawText(QRectF(left, area.bottom() + 2, w, 14), Qt::AlignHCenter, label);
        p.setPen(QColor::fromRgba(kGrid));
    }
    // Rounded because the quotient of doubles may fall just short of a whole number. The range -5
    // to 15 with step 5 has 4 steps and so 5 lines.
    const int steps = int(std::lround((axes.LevelHi - axes.LevelLo) / axes.LevelStep));
    // The second condition leaves out all level lines when there would be more than 20 steps.
    for (int i = 0; i <= steps && steps <= 20; ++i) {
        const double level = axes.LevelLo + i * axes.LevelStep;
        const double y = afc::RowOf(axes, area, level);
        p.drawLine(QPointF(area.left(), y), QPointF(area.right(), y));
        p.setPen(QColor::fromRgba(kText));
        p.drawText(QRectF(0, y - 7, area.left() - 4, 14), Qt::AlignRight | Qt::AlignVCenter,
                   FloatToStr(level));
        p.setPen(QColor::fromRgba(kGrid));
    }
}

// Column by column, as the correction of the spectra interpolates between the points.
void DrawCurve(QPainter& p, const afc::PlotAxes& axes, const QRectF& area,
               const std::vector<afc::CurvePoint>& points)
{
    // AfcValue takes the points as one flat list: frequency, level, frequency, level.
    std::vector<float> curve;
    for (const afc::CurvePoint& pt : points) curve.insert(curve.end(), {pt.Hz, pt.Db});
    QPolygonF line;
    const double decades = axes.DecadeHi - axes.DecadeLo;
    for (int x = int(area.left()); x <= int(area.right()); ++x) {
        // The inverse of ColumnOf: it finds the frequency that belongs to this pixel column.
        const double hz = std::pow(10.0, axes.DecadeLo + (x - area.left()) / area.width() * decades);
        line << QPointF(x, afc::RowOf(axes, area, AfcValue(curve, float(hz))));
    }
    p.setPen(QPen(QColor::fromRgba(TAchPlot::kLineColor), 1));
    p.drawPolyline(line);
}

} // namespace

// The grid and the unit box are only read and not owned; they must stay alive as long as the plot
// can paint.
TAchPlot::TAchPlot(const TStringGrid* points, const TComboBox* unit, QWidget* parent)
    : QWidget(parent), points_(points), unit_(unit)
{
    setMinimumSize(220, 160);
}

// Leaves margins of 48 pixels left, 24 above, 16 right and 22 below for the labels: a widget of
// 220 x 160 gets an area of 156 x 114. The lower limit of 10 keeps the divisions by width and
// height valid.
QRectF TAchPlot::PlotArea() const
{
    return QRectF(48, 24, std::max(width() - 64, 10), std::max(height() - 46, 10));
}

afc::Response TAchPlot::Shown() const
{
    afc::Response r;
    r.Unit = unit_->ItemIndex();
    for (int row = 0; row < points_->RowCount(); ++row)
        r.Points.push_back({points_->Cell(0, row), points_->Cell(1, row)});
    return r;
}

void TAchPlot::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), QColor::fromRgba(kBackground));
    const std::vector<afc::CurvePoint> points = afc::ReadablePoints(Shown());
    const afc::PlotAxes axes = afc::AxesFor(points);
    const QRectF area = PlotArea();
    DrawGrid(p, axes, area);
    p.setPen(QColor::fromRgba(kText));
    p.drawText(QRectF(0, 0, area.left() - 4, 14), Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("дБ"));
    p.drawText(QRectF(area.left(), 0, area.width(), 14), Qt::AlignRight | Qt::AlignVCenter,
               QStringLiteral("кГц"));
    // Set only after the labels, which lie outside this rectangle and would be cut off. The extra
    // margin lets a marker on the edge of the area show whole.
    p.setClipRect(area.adjusted(-kMarkerHalf, -kMarkerHalf, kMarkerHalf + 1, kMarkerHalf + 1));
    if (!points.empty()) DrawCurve(p, axes, area, points);
    for (const afc::CurvePoint& pt : points) {
        // ColumnOf cannot place such a point on a logarithmic axis.
        if (pt.Hz <= 0) continue;
        const int x = int(std::lround(afc::ColumnOf(axes, area, pt.Hz)));
        const int y = int(std::lround(afc::RowOf(axes, area, pt.Db)));
        p.fillRect(QRect(x - kMarkerHalf, y - kMarkerHalf, 2 * kMarkerHalf + 1, 2 * kMarkerHalf + 1),
                   QColor::fromRgba(kMarkerColor));
    }
}
