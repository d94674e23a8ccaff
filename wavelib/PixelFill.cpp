/*
 * Overwrites rectangles of a 32-bit image with one opaque colour, clipping each to the image and
 * writing its rows straight into the pixel memory.
 */
#include "wavelib/PixelFill.h"

#include <QImage>
#include <algorithm>

namespace {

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

} // namespace

bool FillOpaqueRects(QImage& image, const std::vector<QRect>& rects, uint32_t argb)
{
    // Refused before any write, so false leaves the pixels alone; at alpha 0xFF the same value
    // suits all three formats, premultiplied included.
    if ((argb >> 24) != 0xFF || !WritablePixels(image)) return false;
    const int w = image.width(), h = image.height();
    // One bits() call: it may detach the image, which must not happen per row.
    uchar* bits = image.bits();
    const qsizetype stride = image.bytesPerLine();
    for (const QRect& r : rects) {
        // QRect edges are inclusive: -3..5 on an image 4 wide becomes 0..3, so the width below is
        // 3 - 0 + 1 = 4.
        const int left = std::max(r.left(), 0), right = std::min(r.right(), w - 1);
        const int top = std::max(r.top(), 0), bottom = std::min(r.bottom(), h - 1);
        if (left > right || top > bottom) continue;
        uchar* row = bits + top * stride + qsizetype(left) * 4;
        const int width = right - left + 1;
        if (width == 1) {
            for (int y = top; y <= bottom; ++y, row += stride) *reinterpret_cast<uint32_t*>(row) = argb;
            continue;
        }
        for (int y = top; y <= bottom; ++y, row += stride)
            std::fill_n(reinterpret_cast<uint32_t*>(row), width, argb);
    }
    return true;
}
