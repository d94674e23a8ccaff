// The bench tools through the real window: cursors A and B with their readout, the
// statistics of the measurements, the keyboard against the mouse steps it stands for,
// typed values, and the zoom history over mixed gestures.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QApplication>
#include <QComboBox>
#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTabBar>
#include <QTest>
#include <QWheelEvent>
#include <cmath>

#include "dsp/Measurements.h"
#include "controls/Ladders.h"
#include "platform/Formats.h"
#include "platform/GlowEffect.h"
#include "platform/Image.h"
#include "platform/Line.h"
#include "platform/StepButton.h"
#include "platform/Timer.h"
#include "tests/controls/Started.h"
#include "transducers/Editor.h"

namespace {

// Started, with no passes between the actions and '.' as decimal separator.
class BenchTools : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The separator outlives the test, so the old one is kept here and put back in TearDown.
        oldSeparator = formats::DecimalSeparator();
        formats::SetDecimalSeparator('.');
        Start(w, true);
        w->tmRun->SetEnabled(false);
        w->activateWindow();
        // A widget gets the keyboard focus only in the active window, and the key tests below move
        // the focus around.
        QApplication::setActiveWindow(&w.Form());
        s = w->CurSig;
        // The expected numbers below rest on these two values: 1000 samples at 50 kHz make 20 us
        // per sample and 20 ms for the record.
        ASSERT_EQ(s->Count, 1000);
        ASSERT_FLOAT_EQ(s->SampleRate, 50000.0f);
    }
    void TearDown() override { formats::SetDecimalSeparator(oldSeparator); }

    void Key(QWidget* on, Qt::Key key, Qt::KeyboardModifiers keys = {})
    {
        QTest::keyClick(on, key, keys);
    }
    // The window's keys: the plot holds the focus, as after a click on it.
    void WindowKey(Qt::Key key, Qt::KeyboardModifiers keys = {})
    {
        w->Im->setFocus();
        Key(w->Im, key, keys);
    }
    // Typed as the keyboard types it, Cyrillic letters included.
    void Type(QWidget* on, const QString& text)
    {
        for (QChar ch : text) {
            // With key code 0 a line edit has only the event's text to go by, so a letter needs no
            // Qt key of its own.
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(on, &press);
            QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(on, &release);
        }
    }
    void Pass()
    {
        // The timer is switched off again after the click, so that no timed pass can follow the
        // one asked for here.
        w->btRunClick(nullptr);
        w->tmRun->SetEnabled(false);
    }
    void Wheel(QPoint p, int delta, Qt::KeyboardModifiers keys = {})
    {
        // The position is in the image's own coordinates. The angle delta counts eighths of a
        // degree, so 120 is one notch of a common wheel; the pixel delta stays empty.
        QWheelEvent e(p, w->Im->mapToGlobal(p), QPoint(), QPoint(0, delta), Qt::NoButton, keys,
                      Qt::NoScrollPhase, false);
        QApplication::sendEvent(w->Im, &e);
    }
    void MoveOn(QWidget* target, QPoint p, Qt::MouseButtons held)
    {
        // sendEvent delivers the move before it returns, so its effect can be checked on the next
        // line. The point is in the target's own coordinates, which shift when the target itself
        // moves.
        QMouseEvent e(QEvent::MouseMove, p, target->mapToGlobal(p), Qt::NoButton, held, {});
        QApplication::sendEvent(target, &e);
    }
    // ScaleX counts samples per plot column: 1000 / PlotWidth shows the whole record, and a
    // smaller number zooms in.
    std::pair<int32_t, float> View() const { return {w->CurSig->FirstSample, w->CurSig->ScaleX}; }
    void SetView(int32_t first, float scale)
    {
        w->CurSig->FirstSample = first;
        w->CurSig->ScaleX = scale;
        // The fields are written directly, so the window has to be told. The middle button takes
        // no zoom step and brings the controls, such as the scroll bar, in line with the new view.
        w->btScaleXMouseDown(nullptr, Qt::MiddleButton);
    }

    WindowFixture w{WithDemoData};
    TSignal* s = nullptr;
    QChar oldSeparator;
};

// The column at which a cursor line strokes.
int StrokeColumn(const TLine* line) { return line->x() + line->width() / 2; }

} // namespace

// ---- cursors

TEST_F(BenchTools, CursorReadoutOnAKnownRecord)
{
    // Channel 1 a ramp of 1 mV per sample, channel 2 flat at -50 mV.
    for (int k = 0; k < s->Count; ++k) {
        // Sample 100 now reads 0.1 V and sample 600 reads 0.6 V. The 500 samples between them take
        // 10 ms, hence the 100 Hz expected below.
        w->SigT[0]->Data[k] = 0.001f * k;
        w->SigT[1]->Data[k] = -0.05f;
    }
    w->btCursors->setChecked(true);
    ASSERT_TRUE(w->Cursors.On);
    EXPECT_TRUE(w->LineCurA->isVisibleTo(w->Im));
    EXPECT_TRUE(w->LineCurB->isVisibleTo(w->Im));
    w->Cursors.A = 100 / 50000.0;   // sample 100: 2 ms
    w->Cursors.B = 600 / 50000.0;   // sample 600: 12 ms
    // The times were written straight into Cursors, so the lines and the readout follow only after
    // this call.
    w->ShowCursors();
    const QString text = w->LbCursors->text();
    EXPECT_TRUE(w->LbCursors->isVisibleTo(w->Panel1));
    EXPECT_TRUE(text.contains(QStringLiteral("A: 2 мс   B: 12 мс"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Δt=10 мс   1/Δt=100 Гц"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("[1] A=100 мВ   B=600 мВ   ΔU=500 мВ"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("[2] A=-50 мВ   B=-50 мВ   ΔU=0 В"))) << text.toStdString();

    // Beyond the record a channel has no value; Esc takes the pair away.
    w->Cursors.B = 1.0;
    // At 50 kHz a time of 1 s is sample 50000, far beyond the 1000 recorded.
    w->ShowCursors();
    EXPECT_TRUE(w->LbCursors->text().contains(QStringLiteral("B=—   ΔU=—")));
    EXPECT_FALSE(w->LineCurB->isVisibleTo(w->Im)) << "off the plot";
    WindowKey(Qt::Key_Escape);
    EXPECT_FALSE(w->btCursors->isChecked());
    EXPECT_FALSE(w->LineCurA->isVisibleTo(w->Im));
    EXPECT_FALSE(w->LbCursors->isVisibleTo(w->Panel1));
}

TEST_F(BenchTools, CursorsStandAtTheirTimesThroughZoomScrollAndPasses)
{
    // From sample 0 at one sample per column, a column's distance from the plot's left edge is
    // also its sample index.
    SetView(0, 1);
    WindowKey(Qt::Key_F3);
    ASSERT_TRUE(w->btCursors->isChecked());
    // Dragged with the mouse, which the plot's own gestures never see.
    const int via = s->Rect.Left + PlotWidth(*s) / 2;
    const int to = via + 30;
    const int from = StrokeColumn(w->LineCurB);
    // If the line already stood at the target, the check after the drag would pass without any
    // movement.
    ASSERT_NE(from, to);
    // Pressed at half the line's width, which is the column StrokeColumn reports, so pointer and
    // stroke can be compared without an offset.
    QTest::mousePress(w->LineCurB, Qt::LeftButton, {}, {w->LineCurB->width() / 2, 40});
    MoveOn(w->LineCurB, {via - w->LineCurB->x(), 40}, Qt::LeftButton);
    EXPECT_EQ(StrokeColumn(w->LineCurB), via) << "the line follows the pointer";
    // Positions are the line's own, and the line has moved.
    const QPoint end(to - w->LineCurB->x(), 40);
    QMouseEvent release(QEvent::MouseButtonRelease, end, w->LineCurB->mapToGlobal(end), Qt::LeftButton,
                        Qt::NoButton, {});
    QApplication::sendEvent(w->LineCurB, &release);
    EXPECT_EQ(StrokeColumn(w->LineCurB), to);
    EXPECT_FALSE(w->LineX->isVisibleTo(w->Im)) << "no marker from a cursor drag";
    // One column is one 20 us sample in this view, so a stroke 400 columns from the left edge
    // would stand at 400 / 50000 s = 8 ms.
    EXPECT_DOUBLE_EQ(w->Cursors.B, (to - s->Rect.Left) / 50000.0);
    // Beyond the plot's edge a cursor stops at the last column.
    w->MoveCursor(0, s->Rect.Right + 50);
    // Rect.Right is one past the last column a cursor can take.
    EXPECT_EQ(StrokeColumn(w->LineCurA), s->Rect.Right - 1);
    // Index 0 is cursor A. It is brought back inside the plot, and the times of both cursors are
    // then kept as the reference for the steps that follow.
    w->MoveCursor(0, s->Rect.Left + 10);
    const double a = w->Cursors.A;
    const double b = w->Cursors.B;

    // The stored times must stay exactly equal, while the columns are worked out anew from the
    // current view. A time outside the view has no column, and then the line must be hidden rather
    // than parked at an edge.
    const auto expectAtTheirTimes = [&](const char* after) {
        SCOPED_TRACE(after);
        EXPECT_EQ(w->Cursors.A, a);
        EXPECT_EQ(w->Cursors.B, b);
        for (const auto& [line, x] : {std::pair{w->LineCurA, a}, std::pair{w->LineCurB, b}}) {
            const auto column = CursorColumn(*w->CurSig, x);
            EXPECT_EQ(line->isVisibleTo(w->Im), column.has_value());
            if (column) {
                EXPECT_EQ(StrokeColumn(line), *column);
            }
        }
    };
    QTest::mousePress(w->btScaleX, Qt::LeftButton);
    expectAtTheirTimes("zoom in");
    // Makes sure the press really zoomed; otherwise the check before it would say nothing about
    // zooming.
    EXPECT_NE(View().second, 1.0f);
    w->SB->setValue(w->SB->maximum());
    expectAtTheirTimes("scroll to the end");
    Wheel({200, 100}, -120);
    expectAtTheirTimes("wheel");
    Pass();
    expectAtTheirTimes("a pass");
    // The spectrum has no place for times: the pair goes.
    w->cb_Spec->SetItemIndex(2);
    // The pass after the mode change is what puts a spectrum on the plot, so the cursors are
    // checked only after it.
    Pass();
    EXPECT_FALSE(w->btCursors->isChecked());
    EXPECT_FALSE(w->LineCurA->isVisibleTo(w->Im));
}

TEST_F(BenchTools, CursorsInASpectrumReadLevelsAndDeltaF)
{
    w->cb_Spec->SetItemIndex(2);
    Pass();
    // Fetched again, because the fixture's s was taken in SetUp while the time signal was current.
    TSignal* f = w->CurSig;
    ASSERT_TRUE(IsSpectrum(*f));
    // The level of bin k is -100 + k / 2, so bins 10 and 30 read -95 and -85, which are 10 dB
    // apart.
    for (int k = 0; k < f->Count; ++k) f->Data[k] = -100.0f + 0.5f * k;
    w->btCursors->setChecked(true);
    // In a spectrum a cursor holds a place on the frequency axis, not a time: XOrigin + k * XStep
    // is the place of bin k.
    w->Cursors.A = f->XOrigin + 10 * double(f->XStep);
    w->Cursors.B = f->XOrigin + 30 * double(f->XStep);
    w->ShowCursors();
    const QString text = w->LbCursors->text();
    EXPECT_TRUE(text.contains(QStringLiteral("Δf=") + FormatWithPrefix(20 * double(f->XStep), 4, true) + "Гц"))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("[1] A=-95.00 дБм   B=-85.00 дБм   Δ=10.00 дБ")))
        << text.toStdString();
}

// ---- statistics

TEST_F(BenchTools, StatisticsOverKnownPassesAndTheirReset)
{
    w->btStat->setChecked(true);
    EXPECT_TRUE(w->pnStat->isVisibleTo(&w.Form()));
    // The parts have to fill the window's height exactly. The last check of this test repeats the
    // sum with the panel closed, without its height and without one of the 2s.
    EXPECT_EQ(w->Panel1->height() + w->SB->height() + w->pnStat->height() + 2 + 2 + 14,
              w->height()) << "the panel takes its room from the plot";
    // Passes made before this point must not count, since the six below are compared one for one
    // with the panel's figures.
    w->btStatResetClick();
    // The passes' own peak-to-peak values, taken as the panel takes them.
    std::vector<double> seen;
    for (int pass = 0; pass < 6; ++pass) {
        Pass();
        // Measured from the samples in view after the pass, so the reference does not depend on
        // the statistics under test.
        const TMeasurements m = Measure(VisibleSamples(*w->SigT[0]), w->SigT[0]->SampleRate);
        ASSERT_TRUE(m.PeakToPeak);
        seen.push_back(*m.PeakToPeak);
    }
    double mean = 0;
    for (double x : seen) mean += x / seen.size();
    // A second loop over the stored values, with the finished mean, gives the reference sigma. It
    // is divided by 5 further down, one less than the six passes, as for a sample.
    double squares = 0;
    for (double x : seen) squares += (x - mean) * (x - mean);
    // Index 0 is the first channel, and 2 selects the peak-to-peak value that was collected above.
    const TRunningStat& upp = w->MeasStats.Of(0, 2);
    EXPECT_EQ(upp.Count(), 6);
    EXPECT_NEAR(upp.Mean(), mean, 1e-12);
    ASSERT_TRUE(upp.Sigma());
    EXPECT_NEAR(*upp.Sigma(), std::sqrt(squares / 5), 1e-12);
    // Current, Min and Max are values of single passes, so they must match exactly; the mean and
    // sigma are computed from sums and get a tolerance.
    EXPECT_EQ(upp.Current(), seen.back());
    EXPECT_EQ(upp.Min(), *std::min_element(seen.begin(), seen.end()));
    EXPECT_EQ(upp.Max(), *std::max_element(seen.begin(), seen.end()));
    EXPECT_TRUE(w->LbStatMeas->text().contains(QStringLiteral("[2] Uпп"))) << "both channels listed";

    QTest::mouseClick(w->btStatReset, Qt::LeftButton);
    EXPECT_EQ(w->MeasStats.Of(0, 2).Count(), 0);
    for (int pass = 0; pass < 4; ++pass) Pass();
    EXPECT_EQ(w->MeasStats.Of(0, 2).Count(), 4);
    // A new timebase or range restarts them at the next pass. The timebase step runs a
    // pass of its own on the new frames: two since the change.
    QTest::mousePress(w->btTime, Qt::LeftButton);
    Pass();
    EXPECT_EQ(w->MeasStats.Of(0, 2).Count(), 2);
    QTest::mousePress(w->btYU, Qt::RightButton);
    Pass();
    // The range step runs no pass of its own, unlike the timebase step, so only the one asked for
    // is counted.
    EXPECT_EQ(w->MeasStats.Of(0, 2).Count(), 1);
    // Stopped, no pass adds to them.
    QTest::mouseClick(w->btConn, Qt::LeftButton);
    // Called with the acquisition stopped: the click must leave the count at 1.
    w->btRunClick(nullptr);
    EXPECT_EQ(w->MeasStats.Of(0, 2).Count(), 1);

    w->btStat->setChecked(false);
    EXPECT_EQ(w->Panel1->height() + w->SB->height() + 2 + 14, w->height());
}

TEST(RunningStat, CountMeanSigmaAndTheValuesLeftOut)
{
    TRunningStat s;
    EXPECT_FALSE(s.Sigma());
    // The eight finite values add up to 40, so the mean is 5. Their squared deviations are 9, 1,
    // 1, 1, 0, 0, 4 and 16, together 32, and 32 / 7 is the variance. NaN and infinity are skipped
    // entirely, so Count stays 8 and Current stays 9.
    for (double x : {2.0, 4.0, 4.0, 4.0, 5.0, 5.0, 7.0, 9.0, double(NAN), double(INFINITY)}) s.Add(x);
    EXPECT_EQ(s.Count(), 8);
    EXPECT_DOUBLE_EQ(s.Mean(), 5.0);
    EXPECT_DOUBLE_EQ(*s.Sigma(), std::sqrt(32.0 / 7));
    EXPECT_EQ(s.Min(), 2.0);
    EXPECT_EQ(s.Max(), 9.0);
    EXPECT_EQ(s.Current(), 9.0);
    // Large values with a small spread keep their spread.
    TRunningStat big;
    // The squares of such values lie near 1e18, where neighbouring doubles are 128 apart, so
    // subtracting the squared mean from the mean square would lose a spread of 1. The deviations
    // here are -1, 0 and 1, which give a sigma of 1.
    for (double x : {1e9 + 1, 1e9 + 2, 1e9 + 3}) big.Add(x);
    EXPECT_NEAR(*big.Sigma(), 1.0, 1e-6);
}

// ---- the keyboard

TEST_F(BenchTools, EveryShortcutAndKeyStepDoesWhatItsMouseStepDoes)
{
    struct Case {
        const char* name;
        QWidget* focus;  // null: the plot has the focus
        Qt::Key key;
        Qt::KeyboardModifiers keys;
        TStepButton* button;
        Qt::MouseButton mouse;
    } cases[] = {
        {"Ctrl+Left", nullptr, Qt::Key_Left, Qt::ControlModifier, w->btTime, Qt::LeftButton},
        {"Ctrl+Right", nullptr, Qt::Key_Right, Qt::ControlModifier, w->btTime, Qt::LeftButton},
        {"Ctrl+Down", nullptr, Qt::Key_Down, Qt::ControlModifier, w->btYU, Qt::LeftButton},
        {"Ctrl+Up", nullptr, Qt::Key_Up, Qt::ControlModifier, w->btYU, Qt::RightButton},
        {"Ctrl+=", nullptr, Qt::Key_Equal, Qt::ControlModifier, w->btScaleX, Qt::LeftButton},
        {"Ctrl+-", nullptr, Qt::Key_Minus, Qt::ControlModifier, w->btScaleX, Qt::RightButton},
        {"Enter on btTime", w->btTime, Qt::Key_Return, {}, w->btTime, Qt::LeftButton},
        {"Space on btYU", w->btYU, Qt::Key_Space, {}, w->btYU, Qt::LeftButton},
        {"Shift+Enter on btYU", w->btYU, Qt::Key_Return, Qt::ShiftModifier, w->btYU, Qt::RightButton},
        {"Shift+Space on btScaleX", w->btScaleX, Qt::Key_Space, Qt::ShiftModifier, w->btScaleX, Qt::RightButton},
        {"Enter on btScaleX", w->btScaleX, Qt::Key_Enter, Qt::KeypadModifier, w->btScaleX, Qt::LeftButton},
    };
    // Ctrl+Right steps btTime the other way from Ctrl+Left, with the right button. The index
    // follows the order of the table, so a row inserted above it has to move it too.
    cases[1].mouse = Qt::RightButton;
    // Gathers what the steps can change, namely both fields, the voltage scale, the view and the
    // timebase glow, so a key with an extra side effect on one of them is caught as well.
    const auto state = [&] {
        return std::tuple{w->edTime->text(), w->edYU->text(), w->ScaleV[0], View(), w->geTime->Enabled()};
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // From the same start each time: 1 ms, 1 V, a view at 2 samples per column.
        const auto reset = [&] {
            // The middle button re-applies the text of the field, so writing the text first puts
            // the control on that step. SetView comes last, so that nothing these steps do to the
            // view remains.
            w->edTime->setText(QStringLiteral("1 мс"));
            w->btTimeMouseDown(w->btTime, Qt::MiddleButton);
            w->edYU->setText(QStringLiteral("1 В"));
            w->btYUMouseDown(w->btYU, Qt::MiddleButton);
            SetView(100, 0.5f);
        };
        reset();
        const auto start = state();
        QTest::mousePress(c.button, c.mouse);
        const auto byMouse = state();
        // Without this, a key that does nothing would match a mouse step that does nothing.
        ASSERT_NE(byMouse, start) << "the mouse step changes something";
        reset();
        if (c.focus) {
            c.focus->setFocus();
            Key(c.focus, c.key, c.keys);
        } else {
            WindowKey(c.key, c.keys);
        }
        EXPECT_EQ(state(), byMouse);
    }
}

TEST_F(BenchTools, PlainKeysActWhereTheFocusedControlLeavesThem)
{
    // Space on the plot stops and starts; on a check box it ticks the box instead.
    WindowKey(Qt::Key_Space);
    EXPECT_FALSE(w->Running());
    WindowKey(Qt::Key_Space);
    EXPECT_TRUE(w->Running());
    w->cbCont->setFocus();
    Key(w->cbCont, Qt::Key_Space);
    EXPECT_TRUE(w->Running());
    EXPECT_FALSE(w->cbCont->isChecked());
    // Home shows the whole record; in an edit field it moves the text cursor.
    SetView(300, 0.25f);
    w->edTime->setFocus();
    // Placed away from the start, so that Home has something to move.
    w->edTime->setCursorPosition(2);
    Key(w->edTime, Qt::Key_Home);
    EXPECT_EQ(w->edTime->cursorPosition(), 0);
    // The view is as it was, so the field used the key up and the window did not act on it as
    // well.
    EXPECT_EQ(View(), std::pair(300, 0.25f));
    WindowKey(Qt::Key_Home);
    EXPECT_EQ(View().first, 0);
    // All 1000 samples spread over the width of the plot.
    EXPECT_FLOAT_EQ(View().second, 1000.0f / PlotWidth(*s));
}

// ---- typed values

TEST_F(BenchTools, TypedValuesGoOntoTheLadderAsASettingsTextWould)
{
    // In these rows a value between two steps takes the lower one: 45 us gives 20 us and 900 mV
    // gives 800 mV. A value beyond the ends takes the end: 1 s gives 20 ms and 1 ns gives 2 us. A
    // comma works as the decimal sign, and a bare number is in seconds, so 0.0005 gives 500 us.
    // Negative, zero, overflowing, empty and unreadable entries are refused.
    struct Case {
        QLineEdit* field;
        const char* typed;
        const char* shown;  // null: no value, the glow lights and the last value stays
    } cases[] = {
        {w->edTime, "5 мс", "5 мс"},         {w->edTime, "30 мкс", "20 мкс"},
        {w->edTime, "45мкс", "20 мкс"},      {w->edTime, " 0,1 мс ", "100 мкс"},
        {w->edTime, "1 с", "20 мс"},         {w->edTime, "1 нс", "2 мкс"},
        {w->edTime, "0.0005", "500 мкс"},    {w->edTime, "abc", nullptr},
        {w->edTime, "-5 мс", nullptr},       {w->edTime, "", nullptr},
        {w->edTime, "5 м с", nullptr},       {w->edYU, "2 В", "2 В"},
        {w->edYU, "3 В", "2 В"},             {w->edYU, "900мВ", "800 мВ"},
        {w->edYU, "10 В", "4 В"},            {w->edYU, "1 мВ", "200 мВ"},
        {w->edYU, "0 В", nullptr},           {w->edYU, "1e999 В", nullptr},
        {w->edYU, "В", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        TGlowEffect* glow = c.field == w->edTime ? w->geEdTime : w->geEdYU;
        // No row expects 10 ms or 1 V, so a field that ignored the typing could not pass.
        c.field->setText(c.field == w->edTime ? QStringLiteral("10 мс") : QStringLiteral("1 В"));
        (c.field == w->edTime ? w->btTimeMouseDown(w->btTime, Qt::MiddleButton)
                              : w->btYUMouseDown(w->btYU, Qt::MiddleButton));
        const QString before = c.field->text();
        c.field->setFocus();
        c.field->selectAll();
        Type(c.field, QString::fromUtf8(c.typed));
        // Typing nothing leaves the selected text standing, so the empty row needs Delete to clear
        // the field.
        if (!*c.typed) Key(c.field, Qt::Key_Delete);
        Key(c.field, Qt::Key_Return);
        if (!c.shown) {
            EXPECT_EQ(c.field->text(), before);
            EXPECT_TRUE(glow->Enabled());
            continue;
        }
        EXPECT_EQ(c.field->text(), QString::fromUtf8(c.shown));
        EXPECT_FALSE(glow->Enabled());
        if (c.field == w->edYU) {
            // The scale is a quarter of the range: 2 V gives 0.5.
            EXPECT_DOUBLE_EQ(w->ScaleV[0], RangeVolts(c.field->text()) / 4);
        }
        // The settings file's rule: the same text re-applied by the step button.
        c.field->setText(*TypedValueText(QString::fromUtf8(c.typed)));
        (c.field == w->edTime ? w->btTimeMouseDown(w->btTime, Qt::MiddleButton)
                              : w->btYUMouseDown(w->btYU, Qt::MiddleButton));
        EXPECT_EQ(c.field->text(), QString::fromUtf8(c.shown));
    }
    // Typing without Enter and leaving the field leaves the value as it was.
    w->edTime->setFocus();
    w->edTime->selectAll();
    Type(w->edTime, QStringLiteral("7"));
    w->btTime->setFocus();
    // Lets the change of focus take full effect before the text is read.
    QApplication::processEvents();
    w->edTime->clearFocus();
    QApplication::processEvents();
    // The last timebase row was refused and left 10 ms in the field, so that is the value to come
    // back to.
    EXPECT_EQ(w->edTime->text(), QStringLiteral("10 мс"));
}

// ---- zoom history

TEST_F(BenchTools, ZoomHistoryTakesBackMixedGesturesAndDoesThemAgain)
{
    // Starts from the whole record, so that the first zoom has room to go in.
    SetView(0, 1000.0f / PlotWidth(*s));
    std::vector<std::pair<int32_t, float>> views{View()};
    const auto step = [&](const char* what, auto gesture) {
        gesture();
        // A gesture that leaves the view alone is no step in the history, and the list of views
        // would then no longer line up with it.
        ASSERT_NE(View(), views.back()) << what << " changes the view";
        views.push_back(View());
    };
    step("zoom button", [&] { QTest::mousePress(w->btScaleX, Qt::LeftButton); });
    step("wheel", [&] { Wheel({300, 100}, 120); });
    step("scroll bar", [&] { w->SB->triggerAction(QAbstractSlider::SliderPageStepAdd); });
    step("shift drag", [&] {
        MoveOn(w->Im, {100, 60}, {});
        // The timer's handler is called directly, which ends the pause between moves at once; a
        // move sent during the pause would be dropped.
        w->tmMouseTimer();
        QTest::mousePress(w->Im, Qt::LeftButton, Qt::ShiftModifier, {100, 60});
        w->tmMouseTimer();
        MoveOn(w->Im, {400, 60}, Qt::LeftButton);
        QTest::mouseRelease(w->Im, Qt::LeftButton, Qt::ShiftModifier, {400, 60});
    });
    step("double click", [&] { QTest::mouseDClick(w->Im, Qt::RightButton, {}, {250, 60}); });
    step("shift wheel", [&] { Wheel({300, 100}, -120, Qt::ShiftModifier); });
    step("home", [&] { WindowKey(Qt::Key_Home); });
    Pass();  // passes and refreshes are no steps
    // The first view is the start and not a step, so eight views stand for seven steps.
    EXPECT_EQ(w->ZoomSteps.BackSteps(), views.size() - 1);

    // The decrement in the condition makes the loop begin at the last view but one, the first that
    // going back can reach, and end at 0. Odd and even indices take turns between Backspace and
    // Alt+Left, so both keys are tried on the same history.
    for (size_t k = views.size() - 1; k-- > 0;) {
        SCOPED_TRACE(k);
        WindowKey(k % 2 ? Qt::Key_Backspace : Qt::Key_Left, k % 2 ? Qt::NoModifier : Qt::AltModifier);
        EXPECT_EQ(View(), views[k]);
    }
    EXPECT_FALSE(w->ZoomBack()) << "nothing before the first view";
    for (size_t k = 1; k < views.size(); ++k) {
        WindowKey(Qt::Key_Right, Qt::AltModifier);
        EXPECT_EQ(View(), views[k]);
    }
    // A new gesture after going back drops the steps forward.
    WindowKey(Qt::Key_Backspace);
    QTest::mousePress(w->btScaleX, Qt::RightButton);
    // Backspace had left one step to go forward to, so the zero here is the work of the new
    // gesture.
    EXPECT_EQ(w->ZoomSteps.ForwardSteps(), 0u);
}

TEST(ZoomHistory, HeldGesturesAreOneStepAndAnotherRecordEndsTheHistory)
{
    TSignal a;
    a.Count = 1000;
    a.SampleRate = 1000;
    TPlotView v = TPlotView::Of(&a);
    TZoomHistory h;
    // Views that differ only in their first sample, which is enough to count as a change.
    const auto at = [&](int32_t first) {
        TPlotView x = v;
        x.FirstSample = first;
        return x;
    };
    h.Record(at(0), at(0));
    EXPECT_EQ(h.BackSteps(), 0u) << "no change, no step";
    // The third argument marks a held gesture: these three records run together into one step from
    // 0 to 30.
    h.Record(at(0), at(10), true);
    h.Record(at(10), at(20), true);
    h.Record(at(20), at(30), true);
    EXPECT_EQ(h.BackSteps(), 1u);
    h.Break();
    // Also held, but Break has closed the run before it, so the way from 30 to 40 is a step of its
    // own.
    h.Record(at(30), at(40), true);
    EXPECT_EQ(h.BackSteps(), 2u);
    // Back is given the view now on screen and returns the one from which the last step started.
    EXPECT_EQ(h.Back(at(40))->FirstSample, 30);
    // The record's samples changed their rate: nothing of the history applies.
    TPlotView other = at(30);
    // At this point one step is left in each direction. A view with another sample rate must get
    // no answer and empty both.
    other.SampleRate = 2000;
    EXPECT_FALSE(h.Back(other));
    EXPECT_EQ(h.BackSteps() + h.ForwardSteps(), 0u);
}

// ---- tooltips

namespace {

// The named controls (the form names each of its own) without a tooltip.
QStringList Untipped(const QWidget& form, const QStringList& commands)
{
    QStringList missing;
    for (QWidget* w : form.findChildren<QWidget*>()) {
        // Only these kinds of widget need a tooltip; labels, frames and plain panels are passed
        // over.
        const bool control = qobject_cast<QAbstractButton*>(w) || qobject_cast<QLineEdit*>(w) ||
                             qobject_cast<QComboBox*>(w) || qobject_cast<QAbstractSlider*>(w) ||
                             qobject_cast<TImage*>(w) || qobject_cast<QAbstractItemView*>(w);
        // The tab bar's own scroll buttons are Qt's, not the form's.
        if (!control || w->objectName().isEmpty() || commands.contains(w->objectName()) ||
            qobject_cast<QTabBar*>(w->parentWidget()))
            continue;
        if (w->toolTip().isEmpty()) missing << w->objectName();
    }
    return missing;
}

} // namespace

TEST(Tooltips, EveryControlOfTheWindowAndTheEditorSaysWhatItDoes)
{
    WindowFixture w;
    // The hidden command buttons and the module name lists are no controls the user sees.
    const QStringList commands{"btRun", "AllEnabled", "StopEnabled", "Button1", "Button2",
                               "btAddLine", "btLoadACH", "cb_dllFname", "cb_dllexFname"};
    // The names are compared as one string, so a failure prints which controls lack a tooltip.
    EXPECT_EQ(Untipped(w.Form(), commands).join(' ').toStdString(), "");
    EXPECT_TRUE(w->btTime->toolTip().contains(QStringLiteral("Ctrl+Влево")));
    EXPECT_TRUE(w->btTime->toolTip().contains(QStringLiteral("Левая кнопка")));
    TfrmACH editor(nullptr);
    EXPECT_EQ(Untipped(editor, {}).join(' ').toStdString(), "");
}
