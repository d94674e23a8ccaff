// Writes a dense trace's column segments straight into the plot image, a row at a time
// across all its columns, so that the stores run along the image's lines; down the
// columns, every pixel would be a store into a line of its own.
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
