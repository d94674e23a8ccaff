// The pointer over the plot: the modifier keys choose the engine's pointer mode, the
// lines and the readout label pass their events on to the image, moves are throttled
// by tmMouse, a double click zooms by the horizontal-scale button, the wheel zooms about
// the pointer.
#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLayout>
#include <QMouseEvent>
#include <QScrollBar>
#include <QWheelEvent>

#include "app/MainWindow.h"
#include "platform/Image.h"
#include "platform/Line.h"
#include "platform/SatInt.h"
#include "platform/Tag.h"
#include "platform/Timer.h"

namespace {

// Mouse events on the plot image and on the widgets lying over it enter through one event filter,
// which routes each to the window's handler for the widget it hit. The line and label handlers
// convert the position to image coordinates and call the image's own handlers. Those pass the
// position to WaveData and copy the readout it leaves in LbVizir to Text1, resizing the label to
// fit. On a release or a wheel turn, the view is captured before and after the engine call and
// both go to ZoomSteps.
constexpr int kZoomMode = 2;
constexpr int kMarkerMode = 4;
// Qt gives wheel rotation in eighths of a degree, so a usual 15-degree notch arrives as 120.
constexpr int kWheelStep = 120;

// Either key alone is enough; Alt does not count here, it only goes into the label's tag.
bool ZoomKeys(Qt::KeyboardModifiers keys)
{
    return keys & (Qt::ShiftModifier | Qt::ControlModifier);
}

// A point of a control over the plot in the image's coordinates.
QPointF OnImage(const TfrmOsc& f, QObject* sender, float X, float Y)
{
    auto* w = qobject_cast<QWidget*>(sender);
    // A sender that is no widget, null included, is taken for the image, so its point comes back
    // unchanged.
    if (!w || w == f.Im) return {X, Y};
    // The label is no child of the image: both are placed through the screen.
    return QPointF(f.Im->mapFromGlobal(w->mapToGlobal(QPoint(0, 0)))) + QPointF(X, Y);
}

// The label's plate grows with its text, so the engine places it by its real size.
void ShowReadout(TfrmOsc& f)
{
    f.Text1->setText(f.LbVizir->text());
    // The layouts recompute their hints only on the next event loop pass: measure the
    // text itself.
    QSize size = f.Text1->sizeHint();
    // Both layouts add their margins to the text: 60x14 with 4 pixels on every side in each of the
    // two gives 76x30.
    for (QWidget* w : {static_cast<QWidget*>(f.Rectangle2), static_cast<QWidget*>(f.LbVizir)})
        if (QLayout* fit = w->layout()) size = size.grownBy(fit->contentsMargins());
    f.LbVizir->resize(size);
}

// Text1 holds the text last shown, so comparing with it spares the measuring and resizing when
// nothing changed.
void SyncReadout(TfrmOsc& f)
{
    if (f.LbVizir->text() != f.Text1->text()) ShowReadout(f);
}

// Mouse events of the image, its lines and the readout label, delivered to the window's
// handlers of the control they happened on.
class TPointerRelay : public QObject {
public:
    explicit TPointerRelay(TfrmOsc& f) : QObject(&f), f_(f) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Returning true ends the event here, so the widget's own mouse handling does not run as
        // well.
        switch (event->type()) {
        case QEvent::MouseButtonPress:
            Down(watched, *static_cast<QMouseEvent*>(event));
            return true;
        // Qt sends this in place of the second press of a double click. Down must come first: it
        // stores LastButton, which ImDblClick then passes on.
        case QEvent::MouseButtonDblClick:
            Down(watched, *static_cast<QMouseEvent*>(event));
            f_.ImDblClick(f_.Im);
            return true;
        case QEvent::MouseMove:
            Move(watched, *static_cast<QMouseEvent*>(event));
            return true;
        case QEvent::MouseButtonRelease:
            Up(watched, *static_cast<QMouseEvent*>(event));
            return true;
        case QEvent::Wheel:
            Wheel(watched, *static_cast<QWheelEvent*>(event));
            return true;
        default:
            return false;
        }
    }

private:
    enum class TPart { Image, LineX, LineY, Label };

    TPart PartOf(QObject* w) const
    {
        if (w == f_.LineX) return TPart::LineX;
        if (w == f_.LineY) return TPart::LineY;
        // The plate and the text can be the widget under the pointer just as the label can, so all
        // three count as the label.
        if (w == f_.LbVizir || w == f_.Rectangle2 || w == f_.Text1) return TPart::Label;
        return TPart::Image;
    }

    // The position stays local to the widget that was hit, and that widget goes along as the
    // sender, because the conversion to image coordinates needs both.
    void Down(QObject* w, const QMouseEvent& e)
    {
        const auto [x, y] = Local(e);
        switch (PartOf(w)) {
        case TPart::LineX: f_.LineXMouseDown(w, e.button(), e.modifiers(), x, y); break;
        case TPart::LineY: f_.LineYMouseDown(w, e.button(), e.modifiers(), x, y); break;
        case TPart::Label: f_.LbVizirMouseDown(w, e.button(), e.modifiers(), x, y); break;
        case TPart::Image: f_.ImMouseDown(w, e.button(), e.modifiers(), x, y); break;
        }
    }

    void Move(QObject* w, const QMouseEvent& e)
    {
        const auto [x, y] = Local(e);
        switch (PartOf(w)) {
        case TPart::LineX: f_.LineXMouseMove(w, e.modifiers(), x, y); break;
        case TPart::LineY: f_.LineYMouseMove(w, e.modifiers(), x, y); break;
        case TPart::Label: f_.LbVizirMouseMove(w, e.modifiers(), x, y); break;
        case TPart::Image: f_.ImMouseMove(w, e.modifiers(), x, y); break;
        }
    }

    void Up(QObject* w, const QMouseEvent& e)
    {
        const auto [x, y] = Local(e);
        switch (PartOf(w)) {
        case TPart::LineX: f_.LineXMouseUp(w, e.button(), e.modifiers(), x, y); break;
        case TPart::LineY: f_.LineYMouseUp(w, e.button(), e.modifiers(), x, y); break;
        case TPart::Label: f_.LbVizirMouseUp(w, e.button(), e.modifiers(), x, y); break;
        case TPart::Image: f_.ImMouseUp(w, e.button(), e.modifiers(), x, y); break;
        }
    }

    // The wheel has no handler per part, so the position is converted here and the image's handler
    // is called directly.
    void Wheel(QObject* w, const QWheelEvent& e)
    {
        const QPointF p = OnImage(f_, w, float(e.position().x()), float(e.position().y()));
        f_.ImMouseWheel(f_.Im, e.modifiers(), e.angleDelta().y(), float(p.x()), float(p.y()));
    }

    static std::pair<float, float> Local(const QMouseEvent& e)
    {
        return {float(e.position().x()), float(e.position().y())};
    }

    TfrmOsc& f_;
};

} // namespace

void TfrmOsc::ConnectCursorHandlers()
{
    auto* relay = new TPointerRelay(*this);
    for (QWidget* w : std::initializer_list<QWidget*>{Im, LineX, LineY, LbVizir, Rectangle2, Text1}) {
        // Without tracking, Qt reports moves only while a button is held, and the readout has to
        // follow a free pointer too.
        w->setMouseTracking(true);
        w->installEventFilter(relay);
    }
    connect(tmMouse, &QTimer::timeout, this, [this] { tmMouseTimer(); });
    connect(SB, &QScrollBar::sliderPressed, this, [this] { ZoomSteps.Break(); });
}

void TfrmOsc::ImMouseDown(QObject* /*Sender*/, Qt::MouseButton Button,
                          Qt::KeyboardModifiers /*Shift*/, float X, float Y)
{
    // Stored before the guard, so that a double click finds its own button even when the rest of
    // the press is skipped.
    LastButton = Button;
    if (SelKan < 0 || !WaveData) return;
    WaveData->onMouseDown(Trunc32(X), Trunc32(Y), CurSig);
    ShowReadout(*this);
    if (Button == Qt::LeftButton && CurSig) {
        // The marker is kept both as an x value and as a column. The column is cut to a whole
        // pixel first: a press at 120.7 is looked up at column 120.
        MarkerHz = Trunc64(PixelToX(CurSig, Trunc32(X)));
        MarkerCol = Trunc64(X);
    }
}

void TfrmOsc::ImMouseMove(QObject* /*Sender*/, Qt::KeyboardModifiers Shift, float X, float Y)
{
    // Moves arriving while tmMouse is enabled are dropped, not queued, which limits how often the
    // engine is called.
    if (SelKan < 0 || tmMouse->Enabled() || !WaveData) return;
    const bool zoom = ZoomKeys(Shift);
    WaveData->MouseMode = zoom ? kZoomMode : kMarkerMode;
    Im->setCursor(zoom ? Qt::SplitHCursor : Qt::CrossCursor);
    // The tag holds the Alt state, 1 or 0, and like the mouse mode it is set before the engine
    // handles the move.
    SetTag(LbVizir, Shift & Qt::AltModifier ? 1 : 0);
    // These widgets lie over the image, so they must take its cursor or the shape would change as
    // the pointer crosses them.
    for (QWidget* w : std::initializer_list<QWidget*>{Text1, Rectangle2, LbVizir})
        w->setCursor(Im->cursor());
    WaveData->onMouseMove(Trunc32(X), Trunc32(Y), CurSig);
    if (LbVizir->text() != Text1->text()) {
        // The prefix goes into LbVizir before ShowReadout copies the text, so both stay equal and
        // an untouched readout is not prefixed again on the next move. With SelKan 1 the text
        // starts with "[2]=".
        if (cbAuScale->isChecked())
            LbVizir->setText(QStringLiteral("[%1]=").arg(SelKan + 1) + LbVizir->text());
        ShowReadout(*this);
    }
    tmMouse->SetEnabled(true);
}

// The first tick disables the timer again, so each handled move closes the gate for one interval
// only.
void TfrmOsc::tmMouseTimer() { tmMouse->SetEnabled(false); }

void TfrmOsc::ImMouseUp(QObject* /*Sender*/, Qt::MouseButton /*Button*/,
                        Qt::KeyboardModifiers Shift, float X, float Y)
{
    if (SelKan < 0 || !WaveData) return;
    const bool zoom = ZoomKeys(Shift);
    // The keys are read again at the release, so the mode follows what is held now and not what
    // the last handled move saw.
    WaveData->MouseMode = zoom ? kZoomMode : kMarkerMode;
    if (zoom) MouseZoomed = true;
    // Must be taken before the engine call, which may change the view of CurSig.
    const TPlotView before = TPlotView::Of(CurSig);
    const TSignal* zoomed =
        WaveData->onMouseUp(Trunc32(X), Trunc32(Y), SB, cbAuScale->isChecked(), CurSig);
    // The engine redrew the trace only: the rest of the plot and the scale fields follow
    // at once, also while no acquisition runs.
    if (zoomed) btScaleXMouseDown(nullptr, Qt::MiddleButton);
    // Comes after the scale handler has run, so the second view is the one finally in place.
    ZoomSteps.Record(before, TPlotView::Of(CurSig));
    SyncReadout(*this);
}

// The button picks the direction as on the scale button itself: left zooms in, right zooms out.
void TfrmOsc::ImDblClick(QObject* /*Sender*/) { btScaleXMouseDown(Im, LastButton); }

void TfrmOsc::ImMouseWheel(QObject* /*Sender*/, Qt::KeyboardModifiers Shift, int WheelDelta,
                           float X, float /*Y*/)
{
    if (SelKan < 0 || !WaveData || !CurSig) return;
    // The division drops the remainder: 240 gives 2 notches, -120 gives -1.
    const int notches = WheelDelta / kWheelStep;
    const TPlotView before = TPlotView::Of(CurSig);
    // Shift scrolls along the record; otherwise the wheel zooms about the pointer's column.
    const bool changed = Shift & Qt::ShiftModifier
                             ? WaveData->onWheelScroll(CurSig, notches, SB)
                             : WaveData->onWheelZoom(CurSig, Trunc32(X), notches, SB);
    if (changed) btScaleXMouseDown(Im, Qt::MiddleButton);
    ZoomSteps.Record(before, TPlotView::Of(CurSig));
}

// The lines and the label pass their events on as events of the image under them.
namespace {

// From here on the press counts as one on the image: with a line standing at x 200, a press at its
// local x 3 becomes 203.
void ForwardDown(TfrmOsc& f, QObject* sender, Qt::MouseButton button,
                 Qt::KeyboardModifiers keys, float X, float Y)
{
    const QPointF p = OnImage(f, sender, X, Y);
    f.ImMouseDown(f.Im, button, keys, float(p.x()), float(p.y()));
}

// The throttle in ImMouseMove applies to these moves as well, since all parts share tmMouse.
void ForwardMove(TfrmOsc& f, QObject* sender, Qt::KeyboardModifiers keys, float X, float Y)
{
    const QPointF p = OnImage(f, sender, X, Y);
    f.ImMouseMove(f.Im, keys, float(p.x()), float(p.y()));
}

// Qt sends the release to the widget that took the press, so a zoom begun on a line also ends
// through here.
void ForwardUp(TfrmOsc& f, QObject* sender, Qt::MouseButton button, Qt::KeyboardModifiers keys,
               float X, float Y)
{
    const QPointF p = OnImage(f, sender, X, Y);
    f.ImMouseUp(f.Im, button, keys, float(p.x()), float(p.y()));
}

} // namespace

void TfrmOsc::LineXMouseDown(QObject* Sender, Qt::MouseButton Button, Qt::KeyboardModifiers Shift,
                             float X, float Y) { ForwardDown(*this, Sender, Button, Shift, X, Y); }
void TfrmOsc::LineXMouseMove(QObject* Sender, Qt::KeyboardModifiers Shift, float X, float Y)
{ ForwardMove(*this, Sender, Shift, X, Y); }
void TfrmOsc::LineXMouseUp(QObject* Sender, Qt::MouseButton Button, Qt::KeyboardModifiers Shift,
                           float X, float Y) { ForwardUp(*this, Sender, Button, Shift, X, Y); }

void TfrmOsc::LineYMouseDown(QObject* Sender, Qt::MouseButton Button, Qt::KeyboardModifiers Shift,
                             float X, float Y) { ForwardDown(*this, Sender, Button, Shift, X, Y); }
void TfrmOsc::LineYMouseMove(QObject* Sender, Qt::KeyboardModifiers Shift, float X, float Y)
{ ForwardMove(*this, Sender, Shift, X, Y); }
void TfrmOsc::LineYMouseUp(QObject* Sender, Qt::MouseButton Button, Qt::KeyboardModifiers Shift,
                           float X, float Y) { ForwardUp(*this, Sender, Button, Shift, X, Y); }

// The label's plate and its text use the label's handlers.
void TfrmOsc::LbVizirMouseDown(QObject* Sender, Qt::MouseButton Button,
                               Qt::KeyboardModifiers Shift, float X, float Y)
{ ForwardDown(*this, Sender, Button, Shift, X, Y); }
void TfrmOsc::LbVizirMouseMove(QObject* Sender, Qt::KeyboardModifiers Shift, float X, float Y)
{ ForwardMove(*this, Sender, Shift, X, Y); }
void TfrmOsc::LbVizirMouseUp(QObject* Sender, Qt::MouseButton Button, Qt::KeyboardModifiers Shift,
                             float X, float Y) { ForwardUp(*this, Sender, Button, Shift, X, Y); }
