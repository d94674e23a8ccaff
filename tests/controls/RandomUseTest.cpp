// A long, seeded sequence of what a user does with the running window: steps of every
// step button with every mouse button, channel switches, the selector, the reference
// bars, the scroll bar, resizes, the ranging and scale switches, Stop and Start, and
// gestures over the plot (drags with any keys, double clicks, the wheel), also beyond
// its edges. Nothing may crash, and the window's
// invariants must hold after every action.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QSlider>
#include <QTest>
#include <random>

#include "platform/Image.h"
#include "platform/StepButton.h"
#include "platform/Timer.h"
#include "tests/controls/Started.h"

namespace {

// What must hold after any action. The asserts leave just this function, so the caller has to ask
// HasFatalFailure. Their order matters: SelKan is checked against its bounds before it indexes
// KanOn, and CurSig against null before it is dereferenced.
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
        // A channel may have no signal at all, but one that reports samples must have its data.
        if (f.SigT[i]) {
            EXPECT_TRUE(f.SigT[i]->Count == 0 || f.SigT[i]->Data);
        }
    }
}

// Gives points from 20 pixels before the image's left and top edges to 19 past its width and
// height, so that gestures also start and end outside it.
QPoint SomewhereOnThePlot(TfrmOsc& f, std::mt19937& random)
{
    return {int(random() % (f.Im->width() + 40)) - 20, int(random() % (f.Im->height() + 40)) - 20};
}

void MoveTo(TfrmOsc& f, QPoint p, Qt::KeyboardModifiers keys, Qt::MouseButtons held)
{
    // Calls the throttle's timer handler by hand instead of waiting for it; otherwise moves that
    // follow each other this quickly would be dropped.
    f.tmMouseTimer();
    QMouseEvent e(QEvent::MouseMove, p, f.Im->mapToGlobal(p), Qt::NoButton, held, keys);
    QApplication::sendEvent(f.Im, &e);
}

// The keys and both points are drawn before the kind of gesture is known, so these draws are made
// even when a gesture needs just one point.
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
        // The keys are drawn afresh for the release, so a drag may begin as a zoom and end as a
        // measurement, or the other way round.
        QTest::mouseRelease(f.Im, Qt::LeftButton, keys[random() % 4], b);
        break;
    case 1:
        QTest::mouseDClick(f.Im, random() % 2 ? Qt::LeftButton : Qt::RightButton, k, a);
        QTest::mouseRelease(f.Im, Qt::LeftButton, k, a);
        break;
    default: {
        // Gives -240 to 240 in steps of 120: up to two notches either way, and also an event with
        // no rotation.
        QWheelEvent e(a, f.Im->mapToGlobal(a), QPoint(), QPoint(0, 120 * (int(random() % 5) - 2)),
                      Qt::NoButton, k, Qt::NoScrollPhase, false);
        QApplication::sendEvent(f.Im, &e);
        break;
    }
    }
}

} // namespace

// Each round makes one random action, runs one pass if the window is running, and checks the
// invariants. The action number is in the trace, so a failure tells how far the session got.
TEST(RandomUse, ASeededSessionKeepsTheWindowSound)
{
    WindowFixture w(WithDemoData);
    Start(w, true);
    TfrmOsc& f = w.Form();
    // A fixed seed makes a failure repeat at the same action when the build is run again.
    std::mt19937 random(20261218);
    const Qt::MouseButton buttons[] = {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton};
    TStepButton* steps[] = {f.btTime, f.btScaleX, f.btYU};
    for (int action = 0; action < 600; ++action) {
        SCOPED_TRACE(action);
        switch (random() % 8) {
        case 0:
        case 1:
            QTest::mousePress(steps[random() % 3], buttons[random() % 3]);
            break;
        case 2:
            f.swKan[random() % f.nKan]->click();
            break;
        case 3:
            // The index is drawn from the selector's current entries, whose number changes with
            // the channel switches. The invariant that at least one channel stays on also keeps
            // this modulo from dividing by zero.
            f.cbKan->SetItemIndex(int(random() % f.cbKan->count()));
            break;
        case 4:
            f.tbRef[random() % f.nKan]->setValue(int(random() % 101));
            break;
        case 5:
            f.SB->setValue(int(random() % (f.SB->maximum() + 1)));
            break;
        case 6:
            f.resize(500 + int(random() % 600), 400 + int(random() % 400));
            break;
        default:
            switch (random() % 6) {
            // The button toggles between running and stopped, so the later actions meet the window
            // in both states.
            case 0: QTest::mouseClick(f.btConn, Qt::LeftButton); break;
            case 1: f.cbARU->click(); break;
            case 2: f.cbAuScale->click(); break;
            case 3:
            case 4: PlotGesture(f, random); break;
            default: break;
            }
            break;
        }
        // The loop does not wait for the timer, so the pass is made here by calling its handler,
        // and each action is followed by a repaint of its consequences while running.
        if (f.tmRun->Enabled()) f.tmRunTimer();
        CheckInvariants(f);
        // Further actions on a window that has already broken an invariant would just bury the
        // first failure.
        if (HasFatalFailure()) return;
    }
}
