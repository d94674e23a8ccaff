// Writes a dense trace's column segments straight into the plot image, in tiles a cache
// line of pixels wide, each written down its rows a whole line at a time; one column at
// a time, every pixel would be a store into a line of its own.
//
// Engine-internal. Covers exactly the pixels that FillOpaqueRects covers for the same
// one-pixel-wide segments, under the same conditions.
#pragma once

#include <QRect>
#include <cstdint>
#include <vector>

class QImage;

// Column left + i covers rows top[i] to bottom[i] (none where top[i] > bottom[i]); only
// rows first .. last, and only pixels inside `within`, are written. False, with nothing
// written, where FillOpaqueRects would refuse: the painter then fills the segments.
bool FillOpaqueColumns(QImage& image, int32_t left, const std::vector<int32_t>& top,
                       const std::vector<int32_t>& bottom, int32_t first, int32_t last,
                       uint32_t argb, const QRect& within);

// FillOpaqueColumns takes the widest vector path the processor has (chosen once); the
// baseline one runs everywhere. Both write the same pixels.
enum class TRowFillPath { Baseline, Avx2 };
bool RowFillPathAvailable(TRowFillPath path);
// The same on one path; a path the processor lacks falls back to the baseline.
bool FillOpaqueColumnsOn(TRowFillPath path, QImage& image, int32_t left,
                         const std::vector<int32_t>& top, const std::vector<int32_t>& bottom,
                         int32_t first, int32_t last, uint32_t argb, const QRect& within);
