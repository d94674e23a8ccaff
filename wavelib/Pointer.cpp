// The pointer over the plot: a press places the marker line, a move carries the readout
// label (and during a drag the drag line), a release ends a measurement or zooms to the
// dragged span. The lines and the label are controls over the image; nothing here draws.
#include "wavelib/Engine.h"

#include <QLabel>

#include "platform/Line.h"

namespace {

constexpr float kFewestSamples = 50.0f;

// The outermost pixel columns and rows of the plot rectangle belong to its frame.
bool InsidePlot(const TRectI& r, int X, int Y)
{
    return r.Left + 1 < X && r.Top + 1 < Y && X <= r.Right - 2 && Y <= r.Bottom - 2;
}

double XValueAt(const TSignal& sig, int X)
{
    if (sig.SampleRate == 0) return PixelToX(&sig, X);
    return (sig.FirstSample + double(X - sig.Rect.Left) * sig.ScaleX) / sig.SampleRate +
           sig.XOrigin;
}

// Beside the pointer, on the side where the label fits inside the plot.
void PlaceLabel(const TWaveData& w, QLabel& label, const TRectI& r, int X, int Y)
{
    const int lw = label.width();
    const int lh = label.height();
    int left = X < r.Right - lw - 1 ? X + 2 : X - lw - 4;
    int top = Y < lh + 1 ? Y + 2 : Y - lh - 2;
    top += w.LabelOffsetY - 2;
    left += w.LabelOffsetX + 2;
    label.move(left, top);
    if (label.isHidden()) label.show();
}

void HideLine(TLine* line)
{
    if (line) line->setVisible(false);
}

// The view becomes the dragged span: at least 50 samples, the whole record for a
// leftward drag.
void ZoomToDrag(TSignal& sig, int X, int downX)
{
    double span = double(X - downX) * sig.ScaleX;
    if (span < 0) span = sig.Count + 1.0;
    if (span < kFewestSamples) {
        span = kFewestSamples;
        sig.FirstSample = Trunc32(sig.FirstSample +
                                  ((X + downX) / 2.0 - sig.Rect.Left) * sig.ScaleX - 25);
    } else {
        sig.FirstSample = Trunc32(sig.FirstSample + double(downX - sig.Rect.Left) * sig.ScaleX);
    }
    sig.ScaleX = float(span / PlotWidth(sig));
    // A window reaching past an end of the record is moved inside it, as the zoom
    // buttons keep theirs.
    if (sig.FirstSample + span > sig.Count) sig.FirstSample = Trunc32(sig.Count - span);
    if (sig.FirstSample < 0) sig.FirstSample = 0;
}

} // namespace

TSignal* TWaveData::onMouseDown(int X, int Y, TSignal* sig)
{
    if (Busy || !VizirLabel || !Canv || !sig) return nullptr;
    Dragging = MouseMode != 0;
    DownY = CurY = AnchorY = Y;
    DownX = CurX = X;
    if (Xvis >= 0) HideLine(LineX);
    HideLine(LineY);
    if (LineX) {
        LineX->setVisible(true);
        LineX->SetLeft(X);
    }
    SetVizir(sig, X);
    MarkValue = float(XValueAt(*sig, X));
    return sig;
}

void TWaveData::onMouseMove(int X, int Y, TSignal* sig)
{
    if (Busy || !VizirLabel) return;
    if (!Canv) {
        VizirLabel->hide();
        return;
    }
    if (!sig) return;
    if (!InsidePlot(sig->Rect, X, Y)) {
        if (!VizirLabel->isHidden()) VizirLabel->hide();
        return;
    }
    PlaceLabel(*this, *VizirLabel, sig->Rect, X, Y);
    if (!Dragging) {
        VizirLabel->setText(VizirText(sig, X, Y));
        return;
    }
    Cleared = false;
    CurX = X;
    CurY = Y;
    XorDragLine(true);
    VizirLabel->setText(VizirText(sig, X - DownX, -1));
}

TSignal* TWaveData::onMouseUp(int X, int /*Y*/, QScrollBar* scrollBar, bool /*independent*/,
                              TSignal* sig)
{
    if (!Canv) return nullptr;
    Dragging = false;
    if (DownX != CurX) {
        HideLine(LineY);
        HideLine(LineX);
        XorDragLine(false);
        // The label read the dragged span, which ends here; the next move reads a point.
        if (VizirLabel) VizirLabel->hide();
    }
    if (MouseMode != 2) {
        HideLine(LineX);
        XorDragLine(false);
        return nullptr;
    }
    if (!sig || PlotWidth(*sig) <= 0) return nullptr;
    ZoomToDrag(*sig, X, DownX);
    Xvis = -1;
    MarkValue = kNoMark;
    onScaleX(sig, 2, scrollBar);
    SetMark(sig, MarkValue, false);
    VertScaleW(sig);
    Dragging = false;
    return sig;
}
