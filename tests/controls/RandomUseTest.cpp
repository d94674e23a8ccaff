// A long, seeded sequence of what a user does with the running window: steps of every
// step button with every mouse button, channel switches, the selector, the reference
// bars, the scroll bar, resizes, the ranging and scale switches, Stop and Start, and
// gestures over the plot (drags with any keys, double clicks, the wheel), also beyond
// its edges; a second session adds the bench tools (cursors and their drags, the
// statistics panel, the keys, typed values, the zoom history). Nothing may crash, and
// the window's invariants must hold after every action.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QSlider>
#include <QTest>
#include <random>

#include "platform/Image.h"
#include "platform/Line.h"
#include "platform/StepButton.h"
#include "platform/Timer.h"
#include "tests/controls/Started.h"

namespace {

// The ASSERT checks return from this helper only, so a caller has to ask HasFatalFailure() before
// it goes on. Their order matters: SelKan is shown to lie within 0 to nKan - 1 before it indexes
// KanOn, and CurSig is shown to be set before it is dereferenced.
void CheckInvariants(TfrmOsc& f)
{
    ASSERT_GE(f.cbKan->count(), 1) << "the last channel stays on";
    ASSERT_GE(f.SelKan, 0);
    ASSERT_LT(f.SelKan, f.nKan);
    ASSERT_TRUE(f.KanOn[f.SelKan]);
    ASSERT_NE(f.CurSig, nullptr);
    const TSignal& s = *f.CurSig;
    EXPECT_GE(s.FirstSample, 0);
    EXPECT_GT(s.ScaleX, 0);
    for (int i = 0; i < f.nKan; ++i) {
        // A channel may have no signal at all, and one without samples may lack a buffer; samples
        // without Data are the failure.
        if (f.SigT[i]) {
            EXPECT_TRUE(f.SigT[i]->Count == 0 || f.SigT[i]->Data);
        }
    }
}

QPoint SomewhereOnThePlot(TfrmOsc& f, std::mt19937& random)
{
    // Each coordinate runs from 20 pixels before the plot to 20 past its last pixel: a width of
    // 600 gives -20 to 619. The cast to int comes before the subtraction, because the generator's
    // values are unsigned and would wrap instead of going negative. The braces fix the order of
    // the draws, x before y.
    return {int(random() % (f.Im->width() + 40)) - 20, int(random() % (f.Im->height() + 40)) - 20};
}

void MoveTo(TfrmOsc& f, QPoint p, Qt::KeyboardModifiers keys, Qt::MouseButtons held)
{
    f.tmMouseTimer();
    // Built by hand so that the move carries both the held buttons and the keys. A move has no
    // button of its own, hence Qt::NoButton, with the held ones in the next argument.
    QMouseEvent e(QEvent::MouseMove, p, f.Im->mapToGlobal(p), Qt::NoButton, held, keys);
    QApplication::sendEvent(f.Im, &e);
}

void PlotGesture(TfrmOsc& f, std::mt19937& random)
{
    const Qt::KeyboardModifiers keys[] = {Qt::NoModifier, Qt::ShiftModifier, Qt::ControlModifier,
                                          Qt::AltModifier};
    const Qt::KeyboardModifiers k = keys[random() % 4];
    const QPoint a = SomewhereOnThePlot(f, random);
    const QPoint b = SomewhereOnThePlot(f, random);
    switch (random() % 3) {
    case 0:
        MoveTo(f, a, k, Qt::NoButton);
        QTest::mousePress(f.Im, Qt::LeftButton, k, a);
        MoveTo(f, b, k, Qt::LeftButton);
        // The keys are drawn afresh for the release, so a drag may end with other modifiers than
        // it began with.
        QTest::mouseRelease(f.Im, Qt::LeftButton, keys[random() % 4], b);
        break;
    case 1:
        QTest::mouseDClick(f.Im, random() % 2 ? Qt::LeftButton : Qt::RightButton, k, a);
        QTest::mouseRelease(f.Im, Qt::LeftButton, k, a);
        break;
    default: {
        // The wheel turns by -2 to 2 notches of 120 units each, so a delta of zero also occurs.
        QWheelEvent e(a, f.Im->mapToGlobal(a), QPoint(), QPoint(0, 120 * (int(random() % 5) - 2)),
                      Qt::NoButton, k, Qt::NoScrollPhase, false);
        QApplication::sendEvent(f.Im, &e);
        break;
    }
    }
}

void Type(QLineEdit* field, const QString& text)
{
    field->setFocus();
    field->selectAll();
    for (QChar ch : text) {
        // The key code is 0 because the line edit inserts the event's text, which lets Cyrillic
        // letters through without a key of their own. The first character replaces the selected
        // old text; an empty text sends no character, so Return then arrives with the old content
        // in place.
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(field, &press);
    }
    QTest::keyClick(field, Qt::Key_Return);
}

void BenchGesture(TfrmOsc& f, std::mt19937& random)
{
    static const char* const typed[] = {"5 мс", "30мкс", "1 с", "abc", "", "2 В", "900 мВ", "-1 В"};
    const Qt::Key keys[] = {Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down, Qt::Key_Equal,
                            Qt::Key_Minus};
    switch (random() % 7) {
    case 0: f.btCursors->toggle(); break;
    case 1: {
        TLine* line = random() % 2 ? f.LineCurA : f.LineCurB;
        // Subtracting line->x() turns a plot position into the line's own coordinates, which its
        // mouse events use. With the line at 200 and a plot position of 300, the drag goes to 100.
        const QPoint to(int(random() % (f.Im->width() + 40)) - 20 - line->x(), 30);
        QTest::mousePress(line, Qt::LeftButton, {}, {3, 30});
        QMouseEvent move(QEvent::MouseMove, to, line->mapToGlobal(to), Qt::NoButton, Qt::LeftButton, {});
        QApplication::sendEvent(line, &move);
        QTest::mouseRelease(line, Qt::LeftButton, {}, to);
        break;
    }
    case 2: random() % 2 ? f.btStat->toggle() : f.btStatReset->click(); break;
    // The text is drawn independently of the field, so a voltage can land in the time field, a
    // time in the voltage field, and "abc" in either.
    case 3: Type(random() % 2 ? f.edTime : f.edYU, QString::fromUtf8(typed[random() % 8])); break;
    case 4: {
        f.Im->setFocus();
        const Qt::Key plain[] = {Qt::Key_Home, Qt::Key_Backspace, Qt::Key_Escape, Qt::Key_Space};
        QTest::keyClick(f.Im, plain[random() % 4]);
        break;
    }
    case 5:
        f.Im->setFocus();
        QTest::keyClick(f.Im, random() % 2 ? Qt::Key_Left : Qt::Key_Right, Qt::AltModifier);
        break;
    default:
        f.Im->setFocus();
        QTest::keyClick(f.Im, keys[random() % 6], Qt::ControlModifier);
        break;
    }
}

// The session: 600 actions from the seed; with the bench tools, one in four is one of theirs.
void RandomSession(uint32_t seed, bool benchTools)
{
    WindowFixture w(WithDemoData);
    Start(w, true);
    TfrmOsc& f = w.Form();
    if (benchTools) QApplication::setActiveWindow(&f);  // the window's shortcuts
    std::mt19937 random(seed);
    const Qt::MouseButton buttons[] = {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton};
    TStepButton* steps[] = {f.btTime, f.btScaleX, f.btYU};
    for (int action = 0; action < 600; ++action) {
        SCOPED_TRACE(action);
        // benchTools is tested first, so a session without the tools draws no number here and its
        // sequence depends on the other actions alone.
        if (benchTools && random() % 4 == 0) {
            BenchGesture(f, random);
            // The run timer's handler is called directly, giving one pass after each action while
            // the timer is enabled, without waiting for real time.
            if (f.tmRun->Enabled()) f.tmRunTimer();
            CheckInvariants(f);
            // A broken invariant ends the session here, since later actions index and divide by
            // the values just checked.
            if (::testing::Test::HasFatalFailure()) return;
            continue;
        }
        switch (random() % 8) {
        case 0:
        case 1:
            QTest::mousePress(steps[random() % 3], buttons[random() % 3]);
            break;
        case 2:
            f.swKan[random() % f.nKan]->click();
            break;
        case 3:
            // The remainder needs a count of at least 1, which CheckInvariants has asserted after
            // the previous action.
            f.cbKan->SetItemIndex(int(random() % f.cbKan->count()));
            break;
        case 4:
            f.tbRef[random() % f.nKan]->setValue(int(random() % 101));
            break;
        case 5:
            // Adding 1 makes the maximum itself reachable and keeps the divisor above zero when
            // the maximum is 0.
            f.SB->setValue(int(random() % (f.SB->maximum() + 1)));
            break;
        case 6:
            f.resize(500 + int(random() % 600), 400 + int(random() % 400));
            break;
        default:
            // Only one draw in eight gets here, so Stop or Start comes about once in 48 of these
            // actions and a plot gesture once in 24. The value 5 does nothing, which leaves a bare
            // run pass.
            switch (random() % 6) {
            case 0: QTest::mouseClick(f.btConn, Qt::LeftButton); break;
            case 1: f.cbARU->click(); break;
            case 2: f.cbAuScale->click(); break;
            case 3:
            case 4: PlotGesture(f, random); break;
            default: break;
            }
            break;
        }
        if (f.tmRun->Enabled()) f.tmRunTimer();
        CheckInvariants(f);
        if (::testing::Test::HasFatalFailure()) return;
    }
}

} // namespace

TEST(RandomUse, ASeededSessionKeepsTheWindowSound) { RandomSession(20261218, false); }

TEST(RandomUse, ASeededSessionWithTheBenchToolsKeepsTheWindowSound) { RandomSession(20261219, true); }
