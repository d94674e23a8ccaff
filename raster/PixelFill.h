// Writes a trace's rectangles straight into the plot image's pixels. Filling them with
// the painter costs about 160 ns a rectangle whatever its size, more than the min/max
// scan of the samples behind it; a row of a rectangle written here costs a few ns.
//
// Engine-internal. Covers exactly the pixels the painter's solid fill of the same
// rectangles covers (no antialiasing, clipped to the image).
#pragma once

#include <QRect>
#include <cstdint>
#include <span>

class QImage;
class QPainter;

// False, with nothing written, when the image is not a 32-bit RGB format or the colour
// is not opaque: the painter then fills the rectangles, blending as it does.
bool FillOpaqueRects(QImage& image, std::span<const QRect> rects, uint32_t argb);
// The same, writing only the pixels that lie inside `within` too.
bool FillOpaqueRects(QImage& image, std::span<const QRect> rects, uint32_t argb,
                     const QRect& within);

// A line of one pixel from (x1, y1) to (x2, y2) on one row or one column, written as
// p's pen of width 1 draws it, inside `within`. False, with nothing written, when the line is slanted,
// the colour not opaque, or p draws elsewhere or clips, turns or blends what it draws.
bool DrawOpaqueLine(const QPainter& p, QImage& image, int x1, int y1, int x2, int y2, uint32_t argb,
                    const QRect& within);
