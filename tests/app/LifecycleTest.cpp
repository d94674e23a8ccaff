// The main window's creation, first showing and resizing.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QStyle>
#include <QTabWidget>
#include <QTest>

#include "platform/GlowEffect.h"
#include "platform/Image.h"
#include "platform/Line.h"
#include "tests/app/IniText.h"
#include "tests/common/WindowFixture.h"

TEST(Lifecycle, ShownWindowIsIdleWithChannelOneOnThePlot)
{
    WindowFixture w;
    EXPECT_EQ(w->windowTitle(), "ОСЦИЛЛОГРАФ (ДЕМО-версия)");
    // The children of a hidden window are invisible whatever their own state, so the window's
    // visibility is checked along with each control. The element type is spelled out because the
    // controls are of different classes.
    for (QWidget* hidden : std::initializer_list<QWidget*>{
             w->btRun, w->AllEnabled, w->StopEnabled, w->Button1, w->Button2, w->btAddLine,
             w->btLoadACH, w->pbSL, w->rtKan1, w->rtKan4})
        EXPECT_TRUE(w->isVisible() && !hidden->isVisible()) << hidden->objectName().toStdString();
    for (int i = 0; i < kMaxKan; ++i) {
        EXPECT_FALSE(w->swKan[i]->isEnabled());
        EXPECT_EQ(w->swKan[i]->objectName(), QString("swKan%1").arg(i + 1));
    }
    EXPECT_EQ(w->LbSpec->text(), "ПАРАМЕТРЫ:\n");
    EXPECT_EQ(w->pcMain->currentWidget(), w->tsLink);
    EXPECT_TRUE(w->gbACH->isEnabled());
    EXPECT_TRUE(w->StopEnabled->isEnabled()) << "idle";
    EXPECT_TRUE(w->btConn_EffectStart->Enabled());
    EXPECT_FALSE(w->btConn_EffectStop->Enabled());

    ASSERT_TRUE(w->WaveData);
    const TWaveData& e = *w->WaveData;
    EXPECT_EQ(e.MarginLeft, 20);
    EXPECT_EQ(e.MarginBottom, 14);
    EXPECT_EQ(e.Border, 0);
    EXPECT_EQ(e.VizirLabel, w->LbVizir);
    EXPECT_EQ(QPoint(e.LabelOffsetX, e.LabelOffsetY), w->Im->pos());

    // The rate is the number of points over the sweep time: 1000 / 20 ms = 50 kHz.
    EXPECT_DOUBLE_EQ(w->Fs, 50000.0);
    EXPECT_EQ(w->nPoints, 1000);
    ASSERT_EQ(w->CurSig, w->SigT[0]);
    EXPECT_EQ(w->CurList, &w->SigT);
    const TSignal& s = *w->CurSig;
    const float h = float(s.Rect.Bottom - s.Rect.Top);
    EXPECT_EQ(s.Count, 1000);
    EXPECT_FLOAT_EQ(s.SampleRate, 50000.0f);
    EXPECT_EQ(s.EdIzm, "В");
    // ScaleY is volts per pixel: the full height covers 0.1 * 8 = 0.8 V, and the zero row stands
    // at 50 per cent of it.
    EXPECT_FLOAT_EQ(s.ScaleY, float(0.1 * 8 / h));
    EXPECT_FLOAT_EQ(s.ZeroY, 50 * 0.01f * h);
    EXPECT_EQ(s.Rect.Right, w->Im->width());
    EXPECT_EQ(w->SigF[0]->Rect.Left, s.Rect.Left);
    EXPECT_EQ(w->SigF[0]->Rect.Bottom, s.Rect.Bottom);
    EXPECT_EQ(w->Im->Bitmap().size(), w->Im->size());
}

TEST(Lifecycle, SpectrumModeFromTheSettingsPutsTheSpectrumOnThePlot)
{
    // The window is created but not shown, so the settings file is in place before Show starts the
    // program's own start-up with it.
    WindowFixture w(NoDemoData, false);
    WriteIni(w.File("OSC.ini"), "[INIT]\nFFT=2\nTIME=1 мс\n");
    w.Show();
    EXPECT_DOUBLE_EQ(w->Fs, 1e6);
    ASSERT_EQ(w->CurSig, w->SigF[0]);
    EXPECT_EQ(w->CurList, &w->SigF);
    const TSignal& s = *w->CurSig;
    const float h = float(s.Rect.Bottom - s.Rect.Top);
    EXPECT_EQ(s.EdIzm, "дБм");
    EXPECT_EQ(s.SampleRate, 0.0f);
    EXPECT_FLOAT_EQ(s.XStep, 1e6f);
    EXPECT_FLOAT_EQ(s.ScaleY, 100.0f / h);
    // The height covers 100 dB, so 10 dB take a tenth of it, and the row of 0 dBm lies that far
    // below the top edge.
    EXPECT_FLOAT_EQ(s.ZeroY, (50 - 40) / s.ScaleY + s.Rect.Top);
    // The time records are laid out as well although the spectrum is on the plot, so both sets
    // share one rectangle.
    EXPECT_EQ(w->SigT[0]->Rect.Right, s.Rect.Right);
}

// A record has 1000 points, so the rate is 1000 / sweep: 500 мкс gives 2 MHz and 2.5 мс gives 400
// kHz. A time within the limits is accepted even between the ladder's steps, and the field keeps
// its text as it was written.
TEST(Lifecycle, SweepTimeGivesTheSamplingRate)
{
    struct Sweep {
        const char* Text;
        const char* Shown;  // what the timebase field starts with
        double Fs;
    };
    for (const Sweep c : {Sweep{"20 мс", "20 мс", 5e4}, Sweep{"500 мкс", "500 мкс", 2e6},
                          Sweep{"2 мкс", "2 мкс", 5e8}, Sweep{"0,01 с", "0,01 с", 1e5},
                          Sweep{"2.5 мс", "2.5 мс", 4e5},
                          // beyond the ladder's limits: the nearer limit
                          Sweep{"1 мкс", "2 мкс", 5e8}, Sweep{"500 нс", "2 мкс", 5e8},
                          Sweep{"50 мс", "20 мс", 5e4}, Sweep{"1e300 с", "20 мс", 5e4},
                          // no finite positive time: the default
                          Sweep{"0 мс", "20 мс", 5e4}, Sweep{"-1 мс", "20 мс", 5e4},
                          Sweep{"inf мс", "20 мс", 5e4}, Sweep{"мкс", "20 мс", 5e4}}) {
        SCOPED_TRACE(c.Text);
        // Each text needs a window of its own, created unshown, as the timebase is taken from the
        // file when the window starts.
        WindowFixture w(NoDemoData, false);
        WriteIni(w.File("OSC.ini"), QString("[INIT]\nTIME=%1\n").arg(QString::fromUtf8(c.Text)));
        w.Show();
        EXPECT_EQ(w->edTime->text(), QString::fromUtf8(c.Shown));
        EXPECT_DOUBLE_EQ(w->Fs, c.Fs);
        EXPECT_EQ(w->nPoints, 1000);
    }
}

namespace {

// Client size for a plot image of w x h: a column taller than the window takes its
// scroll bar's width beside it.
QSize ClientFor(const TfrmOsc& f, int w, int h)
{
    const int clientH = h + 2 + f.SB->height() + 2 + 14;
    const int bar = clientH < f.scRight->widget()->height()
                        ? f.style()->pixelMetric(QStyle::PM_ScrollBarExtent) : 0;
    return {w + 2 + f.pcDSP->width() + bar + 12, clientH};
}

// Both scales are units per pixel, so they grow as the image shrinks: from 500 to 250 columns the
// factor is 500 / 250 = 2.
struct Resize {
    const char* Name;
    QSize From;    // plot image before
    QSize To;      // plot image after
    float Kx, Ky;  // expected factors on ScaleX and ScaleY
};

} // namespace

TEST(Lifecycle, ResizeKeepsTheTimeSpanAndTheRelativeZeroRow)
{
    WindowFixture w;
    w->setMinimumSize(0, 0);  // the layout's arithmetic, below the window's own minimum
    for (const Resize c : {Resize{"half width", {500, 400}, {250, 400}, 2.0f, 1.0f},
                           Resize{"half height", {500, 400}, {500, 200}, 1.0f, 2.0f},
                           Resize{"double both", {250, 200}, {500, 400}, 0.5f, 0.5f}}) {
        SCOPED_TRACE(c.Name);
        w->resize(ClientFor(w.Form(), c.From.width(), c.From.height()));
        ASSERT_EQ(w->Im->size(), c.From);
        ASSERT_EQ(w->OldImgW, c.From.width());
        TSignal& s = *w->CurSig;
        s.ScaleX = 0.5f;  // zoomed in, so that the refresh keeps the scale
        s.ScaleY = 0.004f;
        s.ZeroY = 120.0f;
        w->resize(ClientFor(w.Form(), c.To.width(), c.To.height()));
        EXPECT_EQ(w->Im->size(), c.To);
        EXPECT_FLOAT_EQ(s.ScaleX, 0.5f * c.Kx);
        EXPECT_FLOAT_EQ(s.ScaleY, 0.004f * c.Ky);
        EXPECT_FLOAT_EQ(s.ZeroY, 120.0f / c.Ky);
        EXPECT_EQ(s.Rect.Right, c.To.width());
        EXPECT_EQ(w->LineTrigA->width(), s.Rect.Right - s.Rect.Left);
        EXPECT_EQ(w->SB->width(), w->Panel1->width());
        EXPECT_EQ(w->scRight->x(), w->Panel1->width() + 12);
        EXPECT_EQ(w->Im->Bitmap().size(), c.To);
    }
}

TEST(Lifecycle, FirstResizeLeavesTheScalesAndZeroSizeChangesNothing)
{
    WindowFixture w;
    w->setMinimumSize(0, 0);  // a zero client area lies below the window's own minimum
    TSignal& s = *w->CurSig;
    s.ScaleX = 0.5f;
    s.ScaleY = 0.004f;
    s.ZeroY = 120.0f;
    // Without a previous size there is no ratio to scale by, so the resize has to leave the scales
    // as they are and just record the new size.
    w->OldImgW = 0;  // as before the first resize
    w->OldImgH = 0;
    w->resize(ClientFor(w.Form(), 300, 250));
    EXPECT_FLOAT_EQ(s.ScaleX, 0.5f);
    EXPECT_FLOAT_EQ(s.ScaleY, 0.004f);
    EXPECT_FLOAT_EQ(s.ZeroY, 120.0f);
    EXPECT_EQ(w->OldImgW, 300);
    EXPECT_EQ(w->OldImgH, 250);

    const QRect panel = w->Panel1->geometry();
    for (const QSize zero : {QSize(0, 300), QSize(600, 0)}) {
        w->resize(zero);
        // This makes sure the window really took the zero size; had a minimum size held it back,
        // the checks below would prove nothing.
        ASSERT_TRUE(w->width() == 0 || w->height() == 0);
        EXPECT_EQ(w->Panel1->geometry(), panel);
        EXPECT_FLOAT_EQ(s.ScaleX, 0.5f);
        // The last usable size is kept, so the next real resize still scales from 300 columns and
        // not from zero.
        EXPECT_EQ(w->OldImgW, 300);
    }
}

namespace {

// Groups and pages are reached through the controls they hold.
bool HasVisibleChild(const TfrmOsc& f, const QWidget& w)
{
    const auto children = w.findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    return std::any_of(children.begin(), children.end(), [&f](QWidget* c) { return c->isVisibleTo(&f); });
}

// Scrolls the whole of `c` into the view, its left and top edges first when it is
// larger than the view.
void ScrollTo(QScrollArea& area, const QWidget& c)
{
    const QRect r(c.mapTo(area.widget(), QPoint()), c.size());
    const auto fit = [](QScrollBar* bar, int first, int size, int view) {
        if (first + size > bar->value() + view) bar->setValue(first + size - view);
        if (first < bar->value()) bar->setValue(first);
    };
    fit(area.horizontalScrollBar(), r.x(), r.width(), area.viewport()->width());
    fit(area.verticalScrollBar(), r.y(), r.height(), area.viewport()->height());
}

// The column's visible controls that cannot be scrolled wholly into sight (or, for one
// larger than the column's view, to fill it), on every tab.
QStringList OutOfReach(TfrmOsc& f)
{
    QStringList outside;
    for (int tab = 0; tab < f.pcMain->count(); ++tab) {
        f.pcMain->setCurrentIndex(tab);
        for (QWidget* c : f.scRight->widget()->findChildren<QWidget*>()) {
            if (!c->isVisibleTo(&f) || HasVisibleChild(f, *c)) continue;
            ScrollTo(*f.scRight, *c);
            const QRect r(c->mapTo(&f, QPoint()), c->size());
            const QWidget* view = f.scRight->viewport();
            const QRect seen = r & QRect(view->mapTo(&f, QPoint()), view->size()) & f.rect();
            if (seen.width() < std::min(r.width(), view->width()) ||
                seen.height() < std::min(r.height(), view->height()))
                outside << c->objectName() + "/" + c->metaObject()->className();
        }
    }
    f.pcMain->setCurrentIndex(0);
    return outside;
}

} // namespace

// A window manager may ignore the window's minimum size (a tiling one always does): the
// column then scrolls, and the plot takes what is left.
TEST(Lifecycle, SmallWindowKeepsEveryControlOfTheRightColumnReachable)
{
    WindowFixture w(WithDemoData);
    w->setMinimumSize(0, 0);
    for (const QSize asked : {QSize(600, 400), QSize(300, 200), QSize(1000, 700)}) {
        SCOPED_TRACE(asked.width());
        w->resize(asked);
        QCoreApplication::processEvents();  // the scroll bars settle after the resize
        ASSERT_EQ(w->size(), asked);
        const QStringList outside = OutOfReach(w.Form());
        EXPECT_TRUE(outside.isEmpty()) << outside.join(", ").toStdString();
        EXPECT_EQ(w->scRight->geometry().right(), w->width() - 1);
        EXPECT_EQ(w->Im->width(), w->width() - w->scRight->width() - 12 - 2);
        EXPECT_EQ(w->scRight->verticalScrollBar()->isVisible(), asked.height() < w->scRight->widget()->height());
    }
    // At 1000 x 700 the column stands whole, with the plot beside it.
    EXPECT_EQ(w->scRight->width(), w->pcDSP->width());
    EXPECT_FALSE(w->scRight->horizontalScrollBar()->isVisible());

    // At 600 x 400 the plot keeps its least width, and «Старт», below the window's
    // bottom at first, is scrolled to and pressed.
    w->resize(600, 400);
    QCoreApplication::processEvents();
    EXPECT_GE(w->Im->width(), 240);
    EXPECT_FALSE(w->scRight->horizontalScrollBar()->isVisible());
    w->scRight->verticalScrollBar()->setValue(0);
    ASSERT_GT(w->btConn->mapTo(&w.Form(), QPoint()).y(), w->height());
    ScrollTo(*w->scRight, *w->btConn);
    const QPoint centre = w->btConn->mapTo(&w.Form(), w->btConn->rect().center());
    ASSERT_TRUE(w->rect().contains(centre));
    QWidget* hit = w->childAt(centre);
    ASSERT_EQ(hit, w->btConn) << (hit ? hit->objectName().toStdString() : "nothing");
    QTest::mouseClick(hit, Qt::LeftButton);
    EXPECT_EQ(w->btConn->text(), "Стоп");
}

TEST(Lifecycle, WindowManagersOfferSizesDownTo600x400)
{
    WindowFixture w;
    EXPECT_LE(w->minimumWidth(), 600);
    EXPECT_LE(w->minimumHeight(), 400);
}
