/*
 * Stores one opaque colour directly into the memory of a 32-bit image, for lists of rectangles and
 * for single horizontal or vertical lines. The entry points all end in the FillOpaqueRects that
 * takes a limit, which checks format and colour before it touches a pixel, clips each rectangle
 * and picks a column or a row writer. On false nothing was written, and the caller has to draw by
 * other means.
 */
#include "raster/PixelFill.h"

#include <QImage>
#include <QPainter>
#include <algorithm>

namespace {

// These formats hold a pixel as one 32-bit word in the same channel order, so argb is stored
// unconverted; at alpha 0xFF the premultiplied value is the same.
bool WritablePixels(const QImage& image)
{
    switch (image.format()) {
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32:
    case QImage::Format_ARGB32_Premultiplied:
        return true;
    default:
        return false;
    }
}

// A trace's segments are one pixel wide and a few to some hundred rows high: four rows a
// step, where the loop's own count and branch would cost more than each row's store.
void StoreDown(uchar* row, qsizetype stride, int rows, uint32_t argb)
{
    for (; rows >= 4; rows -= 4, row += 4 * stride) {
        *reinterpret_cast<uint32_t*>(row) = argb;
        *reinterpret_cast<uint32_t*>(row + stride) = argb;
        *reinterpret_cast<uint32_t*>(row + 2 * stride) = argb;
        *reinterpret_cast<uint32_t*>(row + 3 * stride) = argb;
    }
    for (; rows > 0; --rows, row += stride) *reinterpret_cast<uint32_t*>(row) = argb;
}

} // namespace

bool FillOpaqueRects(QImage& image, std::span<const QRect> rects, uint32_t argb)
{
    return FillOpaqueRects(image, rects, argb, image.rect());
}

bool FillOpaqueRects(QImage& image, std::span<const QRect> rects, uint32_t argb,
                     const QRect& within)
{
    if ((argb >> 24) != 0xFF || !WritablePixels(image)) return false;
    const QRect bounds = within & image.rect();
    // Nothing to write still counts as done: false would send the caller to the painter.
    if (bounds.isEmpty()) return true;
    // One bits() call: it may detach the image, which must not happen per row.
    uchar* bits = image.bits();
    const qsizetype stride = image.bytesPerLine();
    for (const QRect& r : rects) {
        // QRect edges are inclusive: columns -2 to 5 within bounds 0 to 3 become 0 to 3, width 4.
        const int left = std::max(r.left(), bounds.left()), right = std::min(r.right(), bounds.right());
        const int top = std::max(r.top(), bounds.top()), bottom = std::min(r.bottom(), bounds.bottom());
        if (left > right || top > bottom) continue;
        uchar* row = bits + top * stride + qsizetype(left) * 4;
        const int width = right - left + 1;
        if (width == 1) {
            StoreDown(row, stride, bottom - top + 1, argb);
            continue;
        }
        for (int y = top; y <= bottom; ++y, row += stride)
            std::fill_n(reinterpret_cast<uint32_t*>(row), width, argb);
    }
    return true;
}

bool DrawOpaqueLine(const QPainter& p, QImage& image, int x1, int y1, int x2, int y2, uint32_t argb,
                    const QRect& within)
{
    const bool plain = p.device() == &image && !p.hasClipping() && p.transform().isIdentity() &&
                       !p.testRenderHint(QPainter::Antialiasing) && p.opacity() == 1.0 &&
                       p.compositionMode() == QPainter::CompositionMode_SourceOver;
    if (!plain || (x1 != x2 && y1 != y2)) return false;
    // Ordering the ends gives a valid rectangle whichever way the line runs: (7, 2) to (3, 2)
    // becomes columns 3 to 7 of row 2.
    const QRect run(QPoint(std::min(x1, x2), std::min(y1, y2)), QPoint(std::max(x1, x2), std::max(y1, y2)));
    return FillOpaqueRects(image, std::span(&run, 1), argb, within);
}
