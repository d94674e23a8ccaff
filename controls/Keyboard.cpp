// The keyboard: shortcuts from anywhere in the window, keys the focused control leaves
// alone, and the step buttons acting on Enter and Space when focused.
//
// Combinations with Ctrl or Alt are shortcuts of the window; an edit field that uses
// one (Ctrl+Left moves by a word) keeps it while it has the focus. Plain keys (Space,
// Home, Backspace, Esc) act only when the focused control does not take them itself: a
// focused button presses on Space, a track bar goes to its end on Home.
#include <QKeyEvent>
#include <QPushButton>
#include <QShortcut>

#include "app/MainWindow.h"
#include "platform/Image.h"
#include "platform/StepButton.h"

namespace {

// Left button steps down, right button steps up, as the mouse does on the button.
void Step(TfrmOsc& f, TStepButton* button, Qt::MouseButton which,
          void (TfrmOsc::*handler)(QObject*, Qt::MouseButton))
{
    if (button->isEnabled() && !button->isHidden()) (f.*handler)(button, which);
}

// The vertical scale the display mode shows: the spectrum span while its button is
// shown, the input range otherwise.
void StepRange(TfrmOsc& f, Qt::MouseButton which)
{
    if (!f.btY->isHidden())
        Step(f, f.btY, which, &TfrmOsc::btYMouseDown);
    else
        Step(f, f.btYU, which, &TfrmOsc::btYUMouseDown);
}

bool Plain(const QKeyEvent& e)
{
    return (e.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier && !e.isAutoRepeat();
}

bool StepKey(const QKeyEvent& e)
{
    return e.key() == Qt::Key_Return || e.key() == Qt::Key_Enter || e.key() == Qt::Key_Space;
}

class TKeys : public QObject {
public:
    explicit TKeys(TfrmOsc& f) : QObject(&f), f_(f) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease) return false;
        auto& e = *static_cast<QKeyEvent*>(event);
        if (auto* button = qobject_cast<TStepButton*>(watched)) return OnStepButton(button, e);
        if (watched == &f_ && event->type() == QEvent::KeyPress) return OnWindow(e);
        return false;
    }

private:
    // Enter or Space steps down, with Shift up; the key's release is the button's too, so
    // Space does not also press it as a push button.
    bool OnStepButton(TStepButton* button, const QKeyEvent& e)
    {
        const auto keys = e.modifiers() & ~Qt::KeypadModifier;
        if (!StepKey(e) || (keys != Qt::NoModifier && keys != Qt::ShiftModifier)) return false;
        if (e.type() == QEvent::KeyPress && button->isEnabled())
            emit button->MouseDown(keys == Qt::ShiftModifier ? Qt::RightButton : Qt::LeftButton);
        return true;
    }

    bool OnWindow(const QKeyEvent& e)
    {
        if (!Plain(e)) return false;
        switch (e.key()) {
        case Qt::Key_Space:
            if (f_.btConn->isEnabled()) f_.btConn->click();
            return true;
        case Qt::Key_Home: f_.ShowWholeRecord(); return true;
        case Qt::Key_Backspace: f_.ZoomBack(); return true;
        case Qt::Key_Escape:
            if (f_.btCursors->isChecked()) f_.btCursors->setChecked(false);
            return true;
        default: return false;
        }
    }

    TfrmOsc& f_;
};

template <class Action>
void Shortcut(TfrmOsc& f, const QKeySequence& keys, Action action)
{
    auto* shortcut = new QShortcut(keys, &f);
    shortcut->setContext(Qt::WindowShortcut);
    QObject::connect(shortcut, &QShortcut::activated, &f, action);
}

} // namespace

void TfrmOsc::ConnectKeyboard()
{
    auto* keys = new TKeys(*this);
    installEventFilter(keys);
    for (TStepButton* b : {btTime, btScaleX, btYU, btY}) b->installEventFilter(keys);
    // The plot takes the focus on a click, so that the plain keys reach the window.
    Im->setFocusPolicy(Qt::ClickFocus);

    using K = QKeySequence;
    Shortcut(*this, K(Qt::CTRL | Qt::Key_Left), [this] { Step(*this, btTime, Qt::LeftButton, &TfrmOsc::btTimeMouseDown); });
    Shortcut(*this, K(Qt::CTRL | Qt::Key_Right), [this] { Step(*this, btTime, Qt::RightButton, &TfrmOsc::btTimeMouseDown); });
    Shortcut(*this, K(Qt::CTRL | Qt::Key_Down), [this] { StepRange(*this, Qt::LeftButton); });
    Shortcut(*this, K(Qt::CTRL | Qt::Key_Up), [this] { StepRange(*this, Qt::RightButton); });
    const auto zoomIn = [this] { Step(*this, btScaleX, Qt::LeftButton, &TfrmOsc::btScaleXMouseDown); };
    Shortcut(*this, K(Qt::CTRL | Qt::Key_Plus), zoomIn);
    Shortcut(*this, K(Qt::CTRL | Qt::Key_Equal), zoomIn);
    Shortcut(*this, K(Qt::CTRL | Qt::Key_Minus), [this] { Step(*this, btScaleX, Qt::RightButton, &TfrmOsc::btScaleXMouseDown); });
    Shortcut(*this, K(Qt::ALT | Qt::Key_Left), [this] { ZoomBack(); });
    Shortcut(*this, K(Qt::ALT | Qt::Key_Right), [this] { ZoomForward(); });
    Shortcut(*this, K(Qt::Key_F3), [this] { btCursors->toggle(); });
    Shortcut(*this, K(Qt::Key_F4), [this] { btStat->toggle(); });
    Shortcut(*this, K(Qt::Key_F5), [this] { btStatResetClick(); });
}
