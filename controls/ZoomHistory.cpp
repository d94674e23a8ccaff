// The zoom history and the window's gestures over it: back (Backspace, Alt+Left),
// forward (Alt+Right) and the whole record (Home).
#include "controls/ZoomHistory.h"

#include <QScrollBar>

#include "app/MainWindow.h"
#include "platform/Image.h"

TPlotView TPlotView::Of(const TSignal* sig)
{
    // The empty view has no signal, by which Record ignores it.
    if (!sig) return {};
    return {sig, sig->Count, sig->SampleRate, sig->XStep, sig->FirstSample, sig->ScaleX};
}

bool TPlotView::SameRecord(const TPlotView& o) const
{
    // Compares the signal's address and dimensions, not its samples: a signal refilled in place
    // with the same count and rates still counts as the same record, and its history stays usable.
    return Sig == o.Sig && Count == o.Count && SampleRate == o.SampleRate && XStep == o.XStep;
}

bool TPlotView::SameView(const TPlotView& o) const
{
    return SameRecord(o) && FirstSample == o.FirstSample && ScaleX == o.ScaleX;
}

void TZoomHistory::Record(const TPlotView& before, const TPlotView& after, bool continues)
{
    if (!before.Sig || before.SameView(after)) return;
    // The first move of a drag finds held_ false and stores the view before it; later moves merge
    // into that step. A drag from sample 0 through 10 and 20 to 30 thus stores only the view at 0.
    const bool merged = continues && held_;
    held_ = continues;
    if (merged) return;
    back_.push_back(before);
    // Drops the oldest view once the depth is exceeded.
    if (back_.size() > kDepth) back_.erase(back_.begin());
    // A new step starts a new branch, so the views undone earlier can no longer be reached.
    forward_.clear();
}

// Back and Forward share this with the two stacks swapped: the view being left goes onto the other
// stack, so the opposite gesture returns to it.
std::optional<TPlotView> TZoomHistory::Take(std::vector<TPlotView>& from,
                                            std::vector<TPlotView>& to, const TPlotView& now)
{
    while (!from.empty()) {
        const TPlotView view = from.back();
        from.pop_back();
        if (!view.SameRecord(now)) {
            // The record changed under the history: none of it applies any more.
            from.clear();
            to.clear();
            return std::nullopt;
        }
        // A stored view equal to the present one would make the gesture appear to do nothing; it
        // is dropped and the search goes on.
        if (view.SameView(now)) continue;
        to.push_back(now);
        return view;
    }
    return std::nullopt;
}

std::optional<TPlotView> TZoomHistory::Back(const TPlotView& now)
{
    // Ends any merging, so that the next scroll move is stored as a step of its own.
    held_ = false;
    return Take(back_, forward_, now);
}

std::optional<TPlotView> TZoomHistory::Forward(const TPlotView& now)
{
    held_ = false;
    return Take(forward_, back_, now);
}

void TZoomHistory::Clear()
{
    back_.clear();
    forward_.clear();
    held_ = false;
}

namespace {

// The view shown again, with the plot, the scale fields and the cursors following.
bool Show(TfrmOsc& f, const TPlotView& view)
{
    TSignal* sig = f.CurSig;
    if (!f.WaveData || !sig || !f.WaveData->SetView(sig, view.FirstSample, view.ScaleX, f.SB))
        return false;
    // The middle button keeps this refresh out of the history, and the non-null sender makes the
    // scale fields be rewritten.
    f.btScaleXMouseDown(f.Im, Qt::MiddleButton);
    return true;
}

} // namespace

bool TfrmOsc::ZoomBack()
{
    if (SelKan < 0 || !CurSig) return false;
    const auto view = ZoomSteps.Back(TPlotView::Of(CurSig));
    return view && Show(*this, *view);
}

bool TfrmOsc::ZoomForward()
{
    if (SelKan < 0 || !CurSig) return false;
    const auto view = ZoomSteps.Forward(TPlotView::Of(CurSig));
    return view && Show(*this, *view);
}

bool TfrmOsc::ShowWholeRecord()
{
    if (SelKan < 0 || !CurSig || !WaveData) return false;
    TSignal* sig = CurSig;
    const int32_t w = PlotWidth(*sig);
    if (w <= 0 || sig->Count <= 0) return false;
    const TPlotView before = TPlotView::Of(sig);
    TPlotView whole = before;
    whole.FirstSample = 0;
    // Samples per plot column: 1000 samples over 500 columns give 2.
    whole.ScaleX = float(double(sig->Count) / w);
    if (!Show(*this, whole)) return false;
    // Show records nothing itself, so the step is stored here and ZoomBack can undo it; if the
    // whole record was already in view, Record ignores the call.
    ZoomSteps.Record(before, TPlotView::Of(sig));
    return true;
}
