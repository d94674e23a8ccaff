// The pixels of a trace - one vertical segment per pixel column - as rectangles for one
// solid fill. The raster engine fills a rectangle row by row, so a full-height bar per
// column costs a fill of one pixel for every row of every column. Where the columns'
// segments overlap across neighbouring columns (dense traces, flat traces), the same
// pixels are covered by far fewer rectangles made of horizontal runs, merged over the
// rows in which the runs do not change; where they do not, the segments themselves are
// the cheaper set. Either set covers exactly the segments' pixels, each pixel once.
//
// Engine-internal: used by the trace drawing only. Buffers are kept between traces, so
// a redraw of a plot no larger than before allocates nothing.
#pragma once

#include <QRect>
#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

class TColumnFill {
public:
    // Starts a trace of at most `columns` segments.
    void Begin(int32_t columns);
    // The segment of column x from row a to row b, both included, in either order. One
    // per column: a column is given at most once per trace. Inline: a trace gives one per
    // column of the plot.
    void Add(int32_t x, int32_t a, int32_t b)
    {
        const int32_t top = std::min(a, b);
        const int32_t bottom = std::max(a, b);
        minX_ = std::min(minX_, x);
        maxX_ = std::max(maxX_, x);
        minRow_ = std::min(minRow_, top);
        maxRow_ = std::max(maxRow_, bottom);
        segments_.emplace_back(QPoint(x, top), QPoint(x, bottom));
        pixelRows_ += int64_t(bottom) - top + 1;
    }
    // The rectangles covering the segments' pixels; valid until the next Begin.
    const std::vector<QRect>& Rects();

    // A trace whose segments cover much of the box round them (a long record in full
    // view: a period or more per column) is cheapest written row by row across its
    // columns: any set of rectangles is either thousands of runs or one store per pixel
    // down the columns, each in a line of its own. The segments as the rows of each
    // column, valid until the next Begin; null when they are sparse, or so regular
    // that a handful of rectangles covers them (Rects then gives those at once).
    struct Spans {
        int32_t left = 0;                 // the first column
        int32_t first = 0, last = -1;     // the rows covered
        std::vector<int32_t> top, bottom; // per column; top > bottom: no segment
    };
    const Spans* Dense();
    // For a writer that stores the pixels itself, after Dense gave null: the handful of
    // runs Dense found, else the segments as they are. There a rectangle costs a few
    // instructions beyond its pixels, so merging sparse segments into runs costs more
    // than it saves.
    const std::vector<QRect>& DirectRects() const { return runsReady_ ? runs_ : segments_; }
    // The box round every segment given since Begin; empty when there is none.
    QRect Bounds() const
    {
        return segments_.empty() ? QRect() : QRect(QPoint(minX_, minRow_), QPoint(maxX_, maxRow_));
    }

private:
    bool Sweep();
    void CloseGroup(int32_t row);
    void EmitRuns(int32_t row);

    std::vector<QRect> segments_;   // the segments as 1-pixel-wide rectangles
    std::vector<QRect> runs_;       // the same pixels as merged horizontal runs
    std::vector<int32_t> rowHead_;  // events by row (counting sort): first index per row
    std::vector<int32_t> events_;   // columns whose segment starts or ends at a row
    std::vector<uint64_t> active_;  // columns covering the current row
    int64_t pixelRows_ = 0;         // sum of the segments' heights
    // Start the other way round, so that the first segment sets them.
    int32_t minX_ = std::numeric_limits<int32_t>::max(), maxX_ = std::numeric_limits<int32_t>::min();
    int32_t minRow_ = std::numeric_limits<int32_t>::max(), maxRow_ = std::numeric_limits<int32_t>::min();
    size_t groupBegin_ = 0;         // the runs still growing downwards
    int32_t groupRow_ = 0;
    size_t budget_ = 0;             // most runs that still beat the segments
    Spans spans_;
    bool runsReady_ = false;        // Dense found the runs: Rects gives them
};
