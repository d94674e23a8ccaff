// What a scene may have changed since the one before: the ground on which only part of
// the plot is sent to the screen. A rectangle too small leaves stale pixels on screen.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QRandomGenerator>
#include <cmath>
#include <functional>
#include <iterator>

#include "platform/Formats.h"
#include "platform/Image.h"
#include "raster/LabelFont.h"
#include "raster/SceneJournal.h"
#include "wavelib/Engine.h"

namespace {

constexpr uint32_t kOpaque = 0xFF2F4F4F;
constexpr uint32_t kHalf = 0x802F4F4F;
const QRect kWhole(0, 0, 400, 300);

// A pass as the plot draws it: the clear, a grid line, a label, a trace, the unit plate.
struct Pass {
    QRect Trace{50, 100, 200, 40};
    QString Label = QStringLiteral("20");
    uint32_t Clear = kOpaque;
    QRect LabelInk{10, 20, 14, 12};
    bool ExtraLine = false;
};

TSceneJournal Record(const Pass& p)
{
    TSceneJournal j;
    j.Fill(QRect(0, 0, 400, 280), p.Clear);
    j.Line(24, 60, 399, 60, 0xFFA9A9A9);
    j.Text(p.LabelInk.topRight(), p.LabelInk, p.Label, LabelFont(), 0xFF98FB98, true, kOpaque);
    j.Trace(p.Trace, 0xFFFF0000, nullptr, {p.Trace});
    if (p.ExtraLine) j.Line(0, 290, 399, 290, 0xFF98FB98);
    j.Fill(QRect(2, 2, 30, 12), kOpaque);
    return j;
}

} // namespace

TEST(SceneJournal, ChangedIsWhatDiffersFromThePreviousScene)
{
    const Pass base;
    Pass moved;
    moved.Trace = QRect(50, 150, 200, 60);
    Pass relabelled;
    relabelled.Label = QStringLiteral("25");
    Pass outside;  // a label below the clear: blended again over itself every pass
    outside.LabelInk = QRect(100, 285, 20, 12);
    Pass translucent;
    translucent.Clear = kHalf;
    Pass longer;
    longer.ExtraLine = true;

    struct Case {
        const char* Name;
        Pass Before, Now;
        bool First;
        QRect Expected;
    };
    const QRect labelInk = base.LabelInk;
    const Case cases[] = {
        {"first scene", base, base, true, kWhole},
        {"only the trace moved", base, moved, false, base.Trace | moved.Trace},
        {"a label's text changed", base, relabelled, false, base.Trace | labelInk},
        {"a label no opaque fill covers", outside, outside, false,
         (outside.Trace | outside.LabelInk) & kWhole},
        {"a clear that blends", translucent, translucent, false,
         base.Trace | QRect(0, 0, 400, 280) | labelInk},
        {"a step more than before", base, longer, false, kWhole},
    };
    for (const Case& c : cases) {
        const TSceneJournal before = Record(c.Before);
        const TSceneJournal now = Record(c.Now);
        EXPECT_EQ(now.Changed(c.First ? nullptr : &before, kWhole), c.Expected) << c.Name;
    }
}

// The engine's own scenes, drawn over one another with new samples, sometimes a new
// scale, colour or view. Each is drawn only where it changes the picture: the result is
// the picture drawn whole over the same one, and every pixel that differs from the last
// scene's lies in the rectangle sent to the screen. A pass where only the samples
// changed draws and sends just the band its traces move in.
struct Plot {
    TImage image;
    TWaveData engine;
    TSignal* main = nullptr;
    TSignal* other = nullptr;

    Plot()
    {
        image.SetBitmapSize(420, 300);
        image.Bitmap().fill(kOpaque);
        engine.BackColor = kOpaque;
        main = engine.AddSignal(2000);
        other = engine.AddSignal(2000);
        engine.SetCanvas(main, 0, 0, 420, 300, &image, nullptr, nullptr);
        main->SampleRate = 1e6f;
        main->ScaleX = 4;
        main->ScaleY = 0.01f;
        main->EdIzm = QStringLiteral("В");
        main->Color = 0xFFFFD700;
        other->Color = 0xFF7CFC00;
    }

    void Fill(double amplitude, double phase)
    {
        for (TSignal* s : {main, other}) {
            for (int i = 0; i < s->Count; ++i)
                s->Data[i] = float(amplitude * std::sin(i * 0.05 + phase + (s == other)));
            MarkChanged(s);
        }
    }

    void Refresh()
    {
        TScene scene(engine);
        engine.ClearImg(main, engine.BackColor);
        engine.VertScaleW(main);
        engine.DrawOver(other, main);
        engine.DrawRuler(main, main->Rect.Bottom, engine.RulerColor, main->Rect.Bottom);
        engine.DrawLine(main);
        engine.DrawScaleUnit(main);
    }

    // Pixels that changed outside the rectangle the engine sent to the screen.
    int StaleAfter(const QImage& before) const
    {
        const QImage& now = image.Bitmap();
        const QRect sent = engine.LastChanged();
        int stale = 0;
        for (int y = 0; y < now.height(); ++y)
            for (int x = 0; x < now.width(); ++x)
                if (now.pixel(x, y) != before.pixel(x, y) && !sent.contains(x, y)) ++stale;
        return stale;
    }
};

TEST(SceneChange, DrawnWhereItChangesItEqualsDrawnWhole)
{
    Plot plot, whole;  // `whole` starts each scene on a new bitmap: nothing is known of it
    for (Plot* p : {&plot, &whole}) {
        p->Fill(0.5, 0);
        p->Refresh();
    }
    EXPECT_EQ(plot.engine.LastChanged(), plot.image.Bitmap().rect()) << "nothing known yet";

    const std::function<void(Plot&)> changes[] = {
        [](Plot&) {},
        [](Plot& p) { p.main->ScaleY = 0.02f; },
        [](Plot& p) { p.engine.GridColor = 0xFF404040; },
        [](Plot& p) { p.main->FirstSample = 300; },
        [](Plot& p) { p.main->EdIzm = QStringLiteral("А"); },
        [](Plot& p) { p.other->Color = 0x80FF00FF; },
        [](Plot& p) { p.image.SetBitmapSize(420, 300); },
    };
    QRandomGenerator random(7);
    for (int pass = 0; pass < 40; ++pass) {
        const auto& change = changes[random.bounded(int(std::size(changes)))];
        change(plot);
        change(whole);
        const QImage before = plot.image.Bitmap().copy();
        whole.image.SetBitmapSize(420, 300);
        whole.image.Bitmap() = before.copy();
        const double amplitude = 0.2 + random.bounded(0.6), phase = random.bounded(6.0);
        plot.Fill(amplitude, phase);
        whole.Fill(amplitude, phase);
        plot.Refresh();
        whole.Refresh();
        ASSERT_EQ(whole.engine.LastChanged(), whole.image.Bitmap().rect());
        EXPECT_TRUE(plot.image.Bitmap() == whole.image.Bitmap()) << "pass " << pass;
        EXPECT_EQ(plot.StaleAfter(before), 0) << "pass " << pass;
    }
}

TEST(SceneChange, ALivePassSendsTheBandOfItsTraces)
{
    Plot plot;
    plot.Fill(0.5, 0);
    plot.Refresh();  // settles the zero row: the scale is drawn anew once more
    plot.Refresh();
    plot.Fill(0.3, 1);
    const QImage before = plot.image.Bitmap().copy();
    plot.Refresh();
    EXPECT_EQ(plot.StaleAfter(before), 0);
    const QRect sent = plot.engine.LastChanged();
    // Half a volt at 0.01 V a row about the centre, wherever either trace was.
    const TRectI& r = plot.main->Rect;
    const int centre = (r.Top + r.Bottom) / 2;
    EXPECT_GE(sent.top(), centre - 51);
    EXPECT_LE(sent.bottom(), centre + 51);
    EXPECT_GE(sent.left(), r.Left);
    const QImage& image = plot.image.Bitmap();
    EXPECT_LT(sent.width() * sent.height(), image.width() * image.height() / 2);
}

// The scale's steps are kept from the pass before while what they follow from stays:
// after each change, a plot that drew before draws what a plot drawing for the first
// time draws.
TEST(SceneChange, AKeptScaleFollowsEveryChangeOfWhatItShows)
{
    const QChar separator = formats::DecimalSeparator();
    const std::function<void(Plot&)> changes[] = {
        [](Plot& p) { p.main->ScaleY = 0.013f; },
        [](Plot& p) { p.main->ZeroY = 120; },
        [](Plot& p) { p.main->EdIzm = QStringLiteral("А"); },
        [](Plot& p) { p.engine.GridColor = 0xFF404040; },
        [](Plot& p) { p.engine.RulerColor = 0xFFFF0000; },
        [](Plot& p) { p.engine.MidColor = 0xFF0000FF; },
        [](Plot& p) { p.engine.BackColor = 0xFF102030; },
        [](Plot& p) {
            p.engine.SetCanvas(p.main, 0, 0, 400, 280, &p.image, nullptr, nullptr);
            p.main->ZeroY = 130;
        },
        [](Plot& p) { p.engine.MarginLeft = 30; p.engine.SetCanvas(p.main, 0, 0, 420, 300, &p.image, nullptr, nullptr); },
        [](Plot&) { formats::SetDecimalSeparator(QLatin1Char(',')); },
    };
    for (const auto& change : changes) {
        Plot used, fresh;
        used.Fill(0.5, 0);
        used.Refresh();
        used.Refresh();  // its scale now as it stays
        change(used);
        change(fresh);
        // Twice: the first pass of a plot settles its zero row.
        for (Plot* p : {&used, &fresh})
            for (int pass = 0; pass < 2; ++pass) {
                p->image.Bitmap().fill(kOpaque);
                p->Fill(0.5, 0);
                p->Refresh();
            }
        EXPECT_TRUE(used.image.Bitmap() == fresh.image.Bitmap()) << &change - changes;
        formats::SetDecimalSeparator(separator);
    }
}
