// The pointer over the real window's plot: pointer modes from the keys, zoom and
// measuring drags, the readout label, the move throttle, double click and wheel.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

#include "platform/Formats.h"
#include "platform/Image.h"
#include "platform/Line.h"
#include "platform/Timer.h"
#include "tests/controls/Started.h"

namespace {

// Started, with no passes between the gestures and '.' as decimal separator.
class Cursor : public ::testing::Test {
protected:
    void SetUp() override
    {
        oldSeparator = formats::DecimalSeparator();
        formats::SetDecimalSeparator('.');
        Start(w);
        w->tmRun->SetEnabled(false);
        s = w->CurSig;
        ASSERT_EQ(s->Count, 1000);
        ASSERT_FLOAT_EQ(s->SampleRate, 50000.0f);
    }
    void TearDown() override { formats::SetDecimalSeparator(oldSeparator); }

    // Writes the two fields and nothing else, so the scroll bar still shows the earlier view; a
    // test that needs the bar has to refresh it.
    void View(int32_t first, float scale)
    {
        s->FirstSample = first;
        s->ScaleX = scale;
    }
    int Width() const { return PlotWidth(*s); }
    // With first sample 100 and scale 0.5, the column 20 to the right of the plot's edge shows
    // sample 20 * 0.5 + 100 = 110.
    int32_t SampleUnder(int x) const { return Trunc32((x - s->Rect.Left) * double(s->ScaleX)) + s->FirstSample; }

    // A move as the window system delivers it, with the keys and buttons held.
    void Move(QPoint p, Qt::KeyboardModifiers keys = {}, Qt::MouseButtons held = {},
              QWidget* on = nullptr)
    {
        // Without a target the move goes to the plot image; the point is in the coordinates of the
        // widget that gets it.
        QWidget* target = on ? on : w->Im;
        QMouseEvent e(QEvent::MouseMove, p, target->mapToGlobal(p), Qt::NoButton, held, keys);
        QApplication::sendEvent(target, &e);
    }
    // The throttle's next tick.
    void Tick() { ASSERT_TRUE(WaitFor([&] { return !w->tmMouse->Enabled(); }, 1000)); }

    // Leaves the button held, so the caller can look at the drag in progress and choose the keys
    // for the release. The waits matter: a move sent before the throttle has opened again is
    // dropped.
    void Drag(QPoint from, QPoint to, Qt::KeyboardModifiers keys)
    {
        Move(from, keys);
        Tick();
        QTest::mousePress(w->Im, Qt::LeftButton, keys, from);
        Move(to, keys, Qt::LeftButton);
        Tick();
    }

    void Wheel(QPoint p, int delta, Qt::KeyboardModifiers keys = {})
    {
        QWheelEvent e(p, w->Im->mapToGlobal(p), QPoint(), QPoint(0, delta), Qt::NoButton, keys,
                      Qt::NoScrollPhase, false);
        QApplication::sendEvent(w->Im, &e);
    }

    WindowFixture w{WithDemoData};
    TSignal* s = nullptr;
    QChar oldSeparator;
};

} // namespace

TEST_F(Cursor, ShiftDragZoomsToTheDraggedSpan)
{
    View(0, 2);
    // Emptied so that text found there later must come from the zoom.
    w->edSS->clear();
    Drag({100, 60}, {110, 60}, Qt::ShiftModifier);
    EXPECT_EQ(w->Im->cursor().shape(), Qt::SplitHCursor);
    EXPECT_EQ(w->LbVizir->cursor().shape(), Qt::SplitHCursor);
    EXPECT_TRUE(w->LineY->isVisibleTo(w->Im)) << "the drag line shows the span";
    QTest::mouseRelease(w->Im, Qt::LeftButton, Qt::ShiftModifier, {110, 60});

    // 20 samples raised to 50, centred on the sample that was under column 105.
    EXPECT_EQ(s->FirstSample, (105 - 20) * 2 - 25);
    EXPECT_FLOAT_EQ(s->ScaleX, 50.0f / Width());
    EXPECT_FALSE(w->edSS->text().isEmpty()) << "the scale fields are rewritten";
    EXPECT_FALSE(w->MouseZoomed);
    EXPECT_FALSE(w->LineX->isVisibleTo(w->Im));
    EXPECT_FALSE(w->LineY->isVisibleTo(w->Im));
}

TEST_F(Cursor, LeftwardZoomDragShowsTheWholeRecord)
{
    View(300, 0.5f);
    Drag({300, 60}, {100, 60}, Qt::ControlModifier);
    QTest::mouseRelease(w->Im, Qt::LeftButton, Qt::ControlModifier, {100, 60});
    EXPECT_EQ(s->FirstSample, 0);
    EXPECT_NEAR(s->ScaleX * Width(), 1000, 1);
}

TEST_F(Cursor, PlainDragMeasuresAndLeavesTheView)
{
    View(100, 1);
    Drag({100, 60}, {150, 80}, {});
    EXPECT_EQ(w->Im->cursor().shape(), Qt::CrossCursor);
    EXPECT_EQ(w->Text1->text(), QStringLiteral("1 мс; F=1 кГц")) << "50 samples at 50 kHz";
    EXPECT_TRUE(w->LineY->isVisibleTo(w->Im));
    QTest::mouseRelease(w->Im, Qt::LeftButton, {}, {150, 80});
    EXPECT_EQ(s->FirstSample, 100);
    EXPECT_EQ(s->ScaleX, 1.0f);
    EXPECT_FALSE(w->LineX->isVisibleTo(w->Im));
    EXPECT_FALSE(w->LineY->isVisibleTo(w->Im));
    EXPECT_FALSE(w->LbVizir->isVisibleTo(w->Panel1)) << "the span's reading goes with the drag";
    // The move below would be lost if the throttle were still closed, and the label would stay
    // hidden.
    Tick();
    Move({160, 80});
    EXPECT_TRUE(w->LbVizir->isVisibleTo(w->Panel1)) << "the next move reads the point";
    EXPECT_TRUE(w->Text1->text().contains(QStringLiteral(" на "))) << w->Text1->text().toStdString();
}

// A reading in the units of one display does not stay over the other.
TEST_F(Cursor, AModeChangeTakesTheReadingAway)
{
    // Goes to the spectrum and back again, so both directions of the change are covered.
    for (int mode : {2, 0}) {
        SCOPED_TRACE(mode);
        Tick();
        Move({200, 60});
        // The reading has to be there first, or its absence after the change would prove nothing.
        ASSERT_TRUE(w->LbVizir->isVisibleTo(w->Panel1));
        w->cb_Spec->SetItemIndex(mode);
        EXPECT_FALSE(w->LbVizir->isVisibleTo(w->Panel1));
        w->btRunClick(nullptr);
        w->tmRun->SetEnabled(false);
        EXPECT_FALSE(w->LbVizir->isVisibleTo(w->Panel1)) << "nor does a pass bring it back";
    }
}

TEST_F(Cursor, ReleasingShiftTurnsAZoomIntoAMeasurement)
{
    View(100, 1);
    Drag({100, 60}, {200, 60}, Qt::ShiftModifier);
    // The drag began with Shift, but the keys held at the release decide: without Shift the view
    // stays as it was.
    QTest::mouseRelease(w->Im, Qt::LeftButton, {}, {200, 60});
    EXPECT_EQ(s->FirstSample, 100);
    EXPECT_EQ(s->ScaleX, 1.0f);
}

TEST_F(Cursor, ReadoutLabelTexts)
{
    View(100, 1);
    const QPoint p(120, 60);
    struct Case {
        const char* name;
        Qt::KeyboardModifiers keys;
        bool independent;
        QString expected;
    } cases[] = {
        {"the point", {}, false, w->WaveData->VizirText(s, p.x(), p.y())},
        {"Alt: the bare sample index", Qt::AltModifier, false, QString::number(SampleUnder(p.x()))},
        {"independent scales: the channel first", {}, true,
         QStringLiteral("[1]=") + w->WaveData->VizirText(s, p.x(), p.y())},
    };
    // The expected texts come from the same VizirText as the label, so this ties them to a known
    // time: column 120 is 100 columns into the plot, sample 200, and 200 / 50000 s is 4 ms.
    ASSERT_TRUE(cases[0].expected.contains(QStringLiteral(" на 4 мс")));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        w->cbAuScale->setChecked(c.independent);
        // Off again after the change of the check box, so that no timed pass comes between the
        // move and the reading.
        w->tmRun->SetEnabled(false);
        w->LbVizir->clear();
        Tick();
        Move(p, c.keys);
        EXPECT_EQ(w->Text1->text(), c.expected);
        EXPECT_TRUE(w->LbVizir->isVisibleTo(w->Panel1));
    }
}

TEST_F(Cursor, LabelHidesOnTheFramePixels)
{
    const TRectI r = s->Rect;
    for (const QPoint p : {QPoint(r.Left + 1, 60), QPoint(r.Right - 1, 60), QPoint(200, r.Top + 1),
                           QPoint(200, r.Bottom - 1)}) {
        SCOPED_TRACE(testing::Message() << p.x() << "," << p.y());
        Tick();
        // Each round first brings the label up inside the plot, so that the move to the edge has
        // something to hide.
        Move({200, 60});
        ASSERT_TRUE(w->LbVizir->isVisibleTo(w->Panel1));
        Tick();
        Move(p);
        EXPECT_FALSE(w->LbVizir->isVisibleTo(w->Panel1));
    }
}

TEST_F(Cursor, MovesWithinOneTickReachTheEngineOnce)
{
    View(100, 1);
    Tick();
    Move({150, 60});
    const QString first = w->Text1->text();
    Move({250, 60});
    EXPECT_EQ(w->Text1->text(), first) << "dropped, not queued";
    Tick();
    // The same point is sent once more, because the first attempt was dropped for good.
    Move({250, 60});
    EXPECT_NE(w->Text1->text(), first);
}

TEST_F(Cursor, PressesRecordTheLeftButtonsColumn)
{
    QTest::mousePress(w->Im, Qt::LeftButton, {}, {150, 60});
    EXPECT_TRUE(w->LineX->isVisibleTo(w->Im));
    EXPECT_EQ(w->LineX->x(), 150);
    QTest::mouseRelease(w->Im, Qt::LeftButton, {}, {150, 60});
    EXPECT_EQ(w->MarkerCol, 150);
    EXPECT_EQ(w->LastButton, Qt::LeftButton);

    // A marker value that would be lost if the right button wrote a frequency of its own.
    w->MarkerHz = 77;
    QTest::mousePress(w->Im, Qt::RightButton, {}, {250, 60});
    QTest::mouseRelease(w->Im, Qt::RightButton, {}, {250, 60});
    EXPECT_EQ(w->MarkerCol, 150);
    EXPECT_EQ(w->MarkerHz, 77);
    EXPECT_EQ(w->LastButton, Qt::RightButton);
}

TEST_F(Cursor, EventsOnTheLabelLandOnTheImageBelow)
{
    Tick();
    Move({200, 60});
    ASSERT_TRUE(w->LbVizir->isVisibleTo(w->Panel1));
    // One screen point serves both widgets: each gets it in its own coordinates, and the image
    // must see the same column either way.
    const QPoint global = w->Text1->mapToGlobal(QPoint(2, 2));
    const QPoint onImage = w->Im->mapFromGlobal(global);
    for (QWidget* part : {static_cast<QWidget*>(w->Text1), static_cast<QWidget*>(w->Rectangle2)}) {
        SCOPED_TRACE(part->objectName().toStdString());
        // Zeroed in each round, so the column must come from this widget's press and not from the
        // one before.
        w->MarkerCol = 0;
        const QPoint local = part->mapFromGlobal(global);
        QTest::mousePress(part, Qt::LeftButton, {}, local);
        QTest::mouseRelease(part, Qt::LeftButton, {}, local);
        EXPECT_EQ(w->MarkerCol, onImage.x());
    }
    // A line over the image passes its events on the same way.
    QTest::mousePress(w->Im, Qt::LeftButton, {}, {300, 60});
    QTest::mouseRelease(w->LineX, Qt::LeftButton, {}, {1, 5});
    w->MarkerCol = 0;
    QTest::mousePress(w->LineX, Qt::LeftButton, {}, {1, 5});
    // The press at 300 put LineX there, so the line's own column 1 is column 301 of the image.
    EXPECT_EQ(w->MarkerCol, 301);
}

TEST_F(Cursor, DoubleClickZoomsAroundTheMarker)
{
    View(0, 1);
    w->edSS->clear();
    QTest::mouseDClick(w->Im, Qt::LeftButton, {}, {120, 60});
    EXPECT_FLOAT_EQ(s->ScaleX, 0.5f);
    // The marker's sample, 100, now sits mid-plot.
    EXPECT_NEAR(SampleUnder(w->WaveData->Xvis), 100, 1);
    EXPECT_FALSE(w->edSS->text().isEmpty()) << "the scale fields are rewritten";

    QTest::mouseDClick(w->Im, Qt::RightButton, {}, {120, 60});
    EXPECT_FLOAT_EQ(s->ScaleX, 1.0f);
}

TEST_F(Cursor, WheelZoomsAboutThePointer)
{
    View(100, 1);
    const QPoint p(200, 60);
    const int32_t under = SampleUnder(p.x());
    const int barMax = w->SB->maximum();
    w->edSS->clear();

    // Column 200 is 180 columns into the plot and shows sample 280. At half the scale those
    // columns span 90 samples, so the view has to begin at 190 to keep that sample in place.
    Wheel(p, 120);
    EXPECT_FLOAT_EQ(s->ScaleX, 0.5f);
    EXPECT_EQ(SampleUnder(p.x()), under);
    EXPECT_NE(w->SB->maximum(), barMax);
    EXPECT_FALSE(w->edSS->text().isEmpty());

    Wheel(p, -120);
    EXPECT_FLOAT_EQ(s->ScaleX, 1.0f);
    EXPECT_EQ(SampleUnder(p.x()), under);

    // Twelve halvings are a factor of 4096, more than enough to run into the limit from any view
    // of this record.
    for (int k = 0; k < 12; ++k) Wheel(p, 120);
    EXPECT_FLOAT_EQ(s->ScaleX, 50.0f / Width()) << "no finer than 50 samples";
    for (int k = 0; k < 12; ++k) Wheel(p, -120);
    EXPECT_EQ(s->FirstSample, 0);
    EXPECT_NEAR(s->ScaleX * Width(), 1000, 1) << "no coarser than the whole record";
}

TEST_F(Cursor, ShiftWheelScrollsByATenthOfTheView)
{
    View(0, 0.5f);
    w->btScaleXMouseDown(nullptr, Qt::MiddleButton);  // the bar for this view
    // The view holds Width * 0.5 samples, so a plot 800 columns wide would scroll by 40.
    const int tenth = Trunc32(Width() * 0.5 / 10);
    const int bar = w->SB->value();
    Wheel({200, 60}, -120, Qt::ShiftModifier);
    EXPECT_EQ(s->FirstSample, tenth);
    EXPECT_FLOAT_EQ(s->ScaleX, 0.5f);
    EXPECT_GT(w->SB->value(), bar);
    // Two notches back from one tenth would begin before sample 0, so the start is held there.
    Wheel({200, 60}, 240, Qt::ShiftModifier);
    EXPECT_EQ(s->FirstSample, 0) << "kept at the start";
}
