// Horizontal zoom and scroll of a record's view, and the scroll bar kept in step with it.
#include "wavelib/Engine.h"

#include <QScrollBar>
#include <algorithm>
#include <cmath>

#include "platform/Tag.h"

namespace {

constexpr double kFitMargin = 0.9;
constexpr float kZoomFactor = 2.0f;
constexpr float kFewestSamples = 50.0f;
constexpr double kParkedRatio = 1.01;
constexpr int kBarUnitsPerWidth = 9;
constexpr int kBarMaxWhole = 1000;

// Plot widths the samples from `first` on would span at the record's zoom.
double WidthsFrom(const TSignal& sig, double first)
{
    return std::fabs((sig.Count - first) / double(sig.ScaleX));
}

// Zoom out by the zoom factor about column c, kept inside the record.
void ZoomOut(TSignal& sig, int32_t c)
{
    const double n = sig.Count;
    const int32_t w = PlotWidth(sig);
    sig.FirstSample = Trunc32(sig.FirstSample - double(c - sig.Rect.Left) * sig.ScaleX);
    if (sig.FirstSample <= 0) sig.FirstSample = 1;
    sig.ScaleX *= kZoomFactor;
    if (WidthsFrom(sig, 0) < w) {
        sig.FirstSample = 0;
        sig.ScaleX = float(n / w);
    }
    if (WidthsFrom(sig, sig.FirstSample) < w) {
        sig.FirstSample = Trunc32(n - double(w) * sig.ScaleX);
        if (sig.FirstSample < 0) sig.FirstSample = 0;
    }
}

struct TBarTarget {
    int Max;
    int Value;
};

TBarTarget BarTarget(const TSignal& sig)
{
    const double v = std::fabs(double(PlotWidth(sig)) * sig.ScaleX);
    const double k = sig.Count / v;
    if (!(k >= kParkedRatio)) return {kBarMaxWhole, 0};
    const int mx = Trunc32(kBarUnitsPerWidth * k);
    const int vx =
        RoundHalfAway(double(mx - kBarUnitsPerWidth) * sig.FirstSample / (sig.Count - v));
    return {mx, vx};
}

// Written only when the zoom ratio changed, so a thumb being dragged stays put.
void UpdateBar(const TSignal& sig, QScrollBar& bar)
{
    const TBarTarget target = BarTarget(sig);
    if (!bar.isEnabled() || target.Max == bar.maximum()) {
        SetTag(&bar, 0);
        return;
    }
    // The tag tells the bar's own handler that these changes are the engine's.
    SetTag(&bar, 1);
    bar.setValue(0);
    bar.setMaximum(target.Max);
    bar.setValue(target.Value);
    bar.setSingleStep(1);
    SetTag(&bar, 0);
}

} // namespace

void TWaveData::onScaleX(TSignal* sig, int mode, QScrollBar* scrollBar, bool drawTrace)
{
    if (!Canv || !sig) return;
    const int32_t w = PlotWidth(*sig);
    int32_t c = Xvis;
    if (!(MarkValue > kNoMarkLimit) && c < 0) c = sig->Rect.Left + w / 2;
    if (sig->ScaleX == 0) sig->ScaleX = 1;

    if (mode == 2 && WidthsFrom(*sig, 0) < w) {
        sig->ScaleX = float(kFitMargin * sig->Count / w);
        mode = 0;
    }
    if (mode == 0 && WidthsFrom(*sig, 0) >= w) {
        ZoomOut(*sig, c);
        SetMark(sig, MarkValue, false);
        c = Xvis;
    } else if (mode == 1 && kFewestSamples / float(w) < sig->ScaleX) {
        // The limit is compared as ScaleX holds it (float32): a record at the limit does
        // not come here, so further clicks do not re-centre it.
        sig->ScaleX /= kZoomFactor;
        if (sig->ScaleX < kFewestSamples / float(w)) sig->ScaleX = kFewestSamples / float(w);
        SetMark(sig, MarkValue, true);
        c = Xvis;
    }

    ClearImg(sig, BackColor);
    if (MarkValue > kNoMarkLimit) Xvis = c;
    if (drawTrace)
        DrawWave(sig);
    else
        SettleScale(sig);
    DragShown = 0;
    if (Dragging) XorDragLine(true);
    if (scrollBar) UpdateBar(*sig, *scrollBar);
}

void TWaveData::onScroll(TSignal* sig, QScrollBar* scrollBar)
{
    if (!scrollBar || Tag(scrollBar) != 0 || !sig) return;
    const double last = sig->Count - double(PlotWidth(*sig)) * sig->ScaleX;
    const int top = scrollBar->maximum() - scrollBar->singleStep() + 1;
    if (scrollBar->value() > top) scrollBar->setValue(top);
    sig->FirstSample = Trunc32(double(scrollBar->value()) * last / top);
    onScaleX(sig, 2, nullptr);
    SetMark(sig, MarkValue, false);
}

namespace {

// The first sample that keeps the view of `columns` columns at ScaleX inside the record.
int32_t ClampFirst(const TSignal& sig, double first)
{
    const double last = sig.Count - double(PlotWidth(sig)) * sig.ScaleX;
    if (first > last) first = last;
    if (first < 0) first = 0;
    return Trunc32(first);
}

// The bar's thumb moved to where the view now starts.
void MoveBar(const TSignal& sig, QScrollBar& bar)
{
    SetTag(&bar, 1);
    const TBarTarget target = BarTarget(sig);
    if (bar.isEnabled()) {
        bar.setMaximum(target.Max);
        bar.setValue(target.Value);
    }
    SetTag(&bar, 0);
}

} // namespace

bool TWaveData::onWheelZoom(TSignal* sig, int X, int notches, QScrollBar* scrollBar)
{
    if (!Canv || !sig || notches == 0 || sig->Count <= 0) return false;
    const int32_t w = PlotWidth(*sig);
    if (w <= 0 || !(sig->ScaleX > 0)) return false;
    const int32_t column = std::clamp(X, sig->Rect.Left, sig->Rect.Right) - sig->Rect.Left;
    const int64_t under = int64_t(Trunc32(double(column) * sig->ScaleX)) + sig->FirstSample;

    const float finest = kFewestSamples / float(w);
    const float coarsest = float(double(sig->Count) / w);
    float scale = sig->ScaleX * std::pow(kZoomFactor, float(-std::clamp(notches, -30, 30)));
    scale = std::clamp(scale, std::min(finest, coarsest), coarsest);
    if (scale == sig->ScaleX) return false;
    sig->ScaleX = scale;
    sig->FirstSample = ClampFirst(*sig, double(under) - Trunc32(double(column) * scale));
    SetMark(sig, MarkValue, false);
    if (scrollBar) MoveBar(*sig, *scrollBar);
    return true;
}

bool TWaveData::onWheelScroll(TSignal* sig, int notches, QScrollBar* scrollBar)
{
    if (!Canv || !sig || notches == 0) return false;
    const double tenth = double(PlotWidth(*sig)) * sig->ScaleX / 10;
    const int32_t first = ClampFirst(*sig, sig->FirstSample - notches * std::max(tenth, 1.0));
    if (first == sig->FirstSample) return false;
    sig->FirstSample = first;
    SetMark(sig, MarkValue, false);
    if (scrollBar) MoveBar(*sig, *scrollBar);
    return true;
}

bool TWaveData::SetView(TSignal* sig, int32_t first, float scale, QScrollBar* scrollBar)
{
    if (!Canv || !sig || !(scale > 0) || !std::isfinite(scale)) return false;
    if (PlotWidth(*sig) <= 0) return false;
    const float oldScale = sig->ScaleX;
    const int32_t oldFirst = sig->FirstSample;
    sig->ScaleX = scale;
    sig->FirstSample = ClampFirst(*sig, first);
    if (sig->ScaleX == oldScale && sig->FirstSample == oldFirst) return false;
    SetMark(sig, MarkValue, false);
    if (scrollBar) MoveBar(*sig, *scrollBar);
    return true;
}
