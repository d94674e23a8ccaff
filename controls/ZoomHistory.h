// The zoom history of the plot: every zoom and scroll gesture leaves the view it came
// from, so that it can be taken back and done again. Views belong to the record they
// were taken on; a view of another record, or of this record after its samples changed
// their count or rate, is forgotten instead of applied.
//
// May include: the standard library, wavelib/Engine.h.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

struct TSignal;

struct TPlotView {
    const TSignal* Sig = nullptr;
    int32_t Count = 0;
    float SampleRate = 0;
    float XStep = 0;
    int32_t FirstSample = 0;
    float ScaleX = 0;

    static TPlotView Of(const TSignal* sig);
    // The same samples at the same place: what a gesture must change to be a step.
    bool SameView(const TPlotView& other) const;
    // A view of the same record with the same samples on its x axis.
    bool SameRecord(const TPlotView& other) const;
};

class TZoomHistory {
public:
    static constexpr std::size_t kDepth = 100;

    // A gesture went from `before` to `after`; nothing is kept when it changed nothing.
    // A gesture that `continues` the one before (a scroll-bar thumb still held) adds no
    // step of its own.
    void Record(const TPlotView& before, const TPlotView& after, bool continues = false);
    // Ends a held gesture, so that the next one is a step of its own.
    void Break() { held_ = false; }
    // The view to go back to from `now`, or none; `now` becomes the step forward.
    std::optional<TPlotView> Back(const TPlotView& now);
    std::optional<TPlotView> Forward(const TPlotView& now);
    void Clear();
    std::size_t BackSteps() const { return back_.size(); }
    std::size_t ForwardSteps() const { return forward_.size(); }

private:
    static std::optional<TPlotView> Take(std::vector<TPlotView>& from, std::vector<TPlotView>& to,
                                         const TPlotView& now);
    std::vector<TPlotView> back_;
    std::vector<TPlotView> forward_;
    bool held_ = false;
};
