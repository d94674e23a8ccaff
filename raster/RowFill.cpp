#include "raster/RowFill.h"

#include <QImage>
#include <algorithm>

#include "raster/PixelFill.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// One image row of the columns x0 .. x1 (image columns; the segments' arrays are
// indexed from `left`).
void FillColumnsRow(uint32_t* row, int32_t y, int32_t left, int32_t x0, int32_t x1,
                    const int32_t* top, const int32_t* bottom, uint32_t argb)
{
    int32_t x = x0;
#if defined(__SSE2__)
    const __m128i yy = _mm_set1_epi32(y);
    const __m128i colour = _mm_set1_epi32(int32_t(argb));
    for (; x + 4 <= x1 + 1; x += 4) {
        const __m128i t = _mm_loadu_si128(reinterpret_cast<const __m128i*>(top + (x - left)));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bottom + (x - left)));
        // The lanes whose segment does not reach row y keep their pixels.
        const __m128i keep = _mm_or_si128(_mm_cmpgt_epi32(t, yy), _mm_cmpgt_epi32(yy, b));
        // No branch on the lanes: in a dense trace which lanes a row reaches is as good
        // as random.
        __m128i* p = reinterpret_cast<__m128i*>(row + x);
        const __m128i old = _mm_loadu_si128(p);
        _mm_storeu_si128(p, _mm_or_si128(_mm_and_si128(keep, old), _mm_andnot_si128(keep, colour)));
    }
#endif
    for (; x <= x1; ++x)
        if (top[x - left] <= y && y <= bottom[x - left]) row[x] = argb;
}

} // namespace

bool FillOpaqueColumns(QImage& image, int32_t left, const std::vector<int32_t>& top,
                       const std::vector<int32_t>& bottom, int32_t first, int32_t last,
                       uint32_t argb, const QRect& within)
{
    // No rectangles: only the rectangles' writer's conditions are asked.
    if (!FillOpaqueRects(image, {}, argb)) return false;
    const QRect bounds = within & image.rect();
    if (bounds.isEmpty()) return true;
    const int64_t columns = int64_t(std::min(top.size(), bottom.size()));
    const int32_t x0 = std::max(left, bounds.left());
    const int32_t x1 = int32_t(std::min<int64_t>(int64_t(left) + columns - 1, bounds.right()));
    const int32_t y0 = std::max(first, bounds.top()), y1 = std::min(last, bounds.bottom());
    if (x0 > x1 || y0 > y1) return true;
    uchar* bits = image.bits();
    const qsizetype stride = image.bytesPerLine();
    for (int32_t y = y0; y <= y1; ++y)
        FillColumnsRow(reinterpret_cast<uint32_t*>(bits + y * stride), y, left, x0, x1, top.data(),
                       bottom.data(), argb);
    return true;
}
