// The response plot: markers where the axes put the points, the line as the curve
// interpolates between them.
#include <gtest/gtest.h>

#include <QImage>
#include <cmath>

#include "platform/ComboBox.h"
#include "tests/transducers/AfcFiles.h"
#include "transducers/ResponsePlot.h"
#include "transducers/StringGrid.h"

namespace {

struct PlotRig {
    TStringGrid grid{2};
    TComboBox unit;
    TAchPlot plot{&grid, &unit};
    PlotRig()
    {
        unit.addItems({"дБ", "мВ"});
        plot.resize(420, 300);
    }
    void Fill(const std::vector<std::pair<QString, QString>>& points, int unitIndex)
    {
        grid.setRowCount(0);
        for (const auto& [f, a] : points) {
            const int row = grid.RowCount();
            grid.InsertEmptyRow(row);
            grid.SetCell(0, row, f);
            grid.SetCell(1, row, a);
        }
        unit.SetItemIndex(unitIndex);
    }
    // The pixel at fractions of the plot area (0, 0 top left; 1, 1 bottom right).
    QRgb At(const QImage& image, double fx, double fy) const
    {
        const QRectF area = plot.PlotArea();
        return image.pixel(int(std::lround(area.left() + fx * area.width())),
                           int(std::lround(area.top() + fy * area.height())));
    }
};

} // namespace

TEST(ResponsePlot, MarkersLandWhereTheAxesPutThePoints)
{
    DotLocale locale;
    const struct {
        std::vector<std::pair<QString, QString>> points;
        int unit;
        std::vector<std::pair<double, double>> at;  // expected fractions of the area
    } cases[] = {
        // decades 1..100 kHz, levels 0..-20 dB
        {{{"1", "0"}, {"10", "-10"}, {"100", "-20"}}, 0, {{0, 0}, {0.5, 0.5}, {1, 1}}},
        // 10 and 100 mV are 20 and 40 dB
        {{{"1", "10"}, {"100", "100"}}, 1, {{0, 1}, {1, 0}}},
        // one point: its decade, a level step either side
        {{{"2", "-3"}}, 0, {{std::log10(2.0), 0.5}}},
        // out of order, an unreadable point left out
        {{{"10", "-1"}, {"x", "5"}, {"1", "-3"}}, 0, {{1, 0}, {0, 1}}},
    };
    for (const auto& c : cases) {
        PlotRig rig;
        rig.Fill(c.points, c.unit);
        const QImage image = rig.plot.grab().toImage();
        for (const auto& [fx, fy] : c.at)
            EXPECT_EQ(rig.At(image, fx, fy), TAchPlot::kMarkerColor)
                << c.points.front().first.toStdString() << " at " << fx << ", " << fy;
    }
}

TEST(ResponsePlot, TheLineFollowsTheCurveBetweenThePoints)
{
    DotLocale locale;
    PlotRig rig;
    rig.Fill({{"1", "0"}, {"10", "-10"}, {"100", "-20"}}, 0);
    const QImage image = rig.plot.grab().toImage();
    // 5.5 kHz lies halfway between the first two points: -5 dB, a quarter down
    EXPECT_EQ(rig.At(image, std::log10(5.5) / 2, 0.25), TAchPlot::kLineColor);
    // on a logarithmic axis the straight join of 1 and 10 kHz is no straight line
    EXPECT_NE(rig.At(image, 0.25, 0.25), TAchPlot::kLineColor);
}

TEST(ResponsePlot, AxesTakeWholeDecadesAndNiceLevelSteps)
{
    const afc::PlotAxes a = afc::AxesFor({{150, -0.3f}, {2.2e6f, -9.5f}});
    EXPECT_EQ(a.DecadeLo, 2);
    EXPECT_EQ(a.DecadeHi, 7);
    EXPECT_DOUBLE_EQ(a.LevelStep, 2);
    EXPECT_DOUBLE_EQ(a.LevelLo, -10);
    EXPECT_DOUBLE_EQ(a.LevelHi, 0);
    const afc::PlotAxes none = afc::AxesFor({{0, 1}});  // no frequency for a log axis
    EXPECT_LT(none.DecadeLo, none.DecadeHi);
    EXPECT_LT(none.LevelLo, none.LevelHi);
    const afc::PlotAxes huge = afc::AxesFor({{1e-30f, -3e38f}, {3e38f, 3e38f}});
    EXPECT_LT(huge.DecadeLo, huge.DecadeHi);
    EXPECT_TRUE(std::isfinite(huge.LevelStep));
}
