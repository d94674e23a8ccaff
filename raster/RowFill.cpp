#include "raster/RowFill.h"

#include <QImage>
#include <algorithm>
#include <cstring>
#include <limits>

#include "raster/PixelFill.h"

namespace {

// A tile of columns (two cache lines of pixels with AVX2, one with SSE2) is written down
// its rows, its segments' ends kept in registers: across the whole box a row at a time,
// the ends were loaded again and compared twice on every row.

struct TCanvas {
    uchar* bits;
    qsizetype stride;
    int32_t y0, y1;  // the rows that may be written
    uint32_t argb;
};

namespace baseline {
using Lanes = int32_t __attribute__((vector_size(16)));
#include "raster/RowFillTile.inc"
} // namespace baseline

void FillBoxBaseline(const TCanvas& c, int32_t left, int32_t x0, int32_t x1, const int32_t* top,
                     const int32_t* bottom)
{
    baseline::FillBox(c, left, x0, x1, top, bottom);
}

#if defined(__x86_64__) || defined(__i386__)
#define W5_ROWFILL_AVX2 1
#pragma GCC push_options
#pragma GCC target("avx2")
namespace avx2 {
using Lanes = int32_t __attribute__((vector_size(32)));
#include "raster/RowFillTile.inc"
} // namespace avx2

void FillBoxAvx2(const TCanvas& c, int32_t left, int32_t x0, int32_t x1, const int32_t* top,
                 const int32_t* bottom)
{
    avx2::FillBox(c, left, x0, x1, top, bottom);
}
#pragma GCC pop_options
#endif

using FillFn = void (*)(const TCanvas&, int32_t, int32_t, int32_t, const int32_t*, const int32_t*);

FillFn PathFunction(TRowFillPath path)
{
#if W5_ROWFILL_AVX2
    if (path == TRowFillPath::Avx2 && __builtin_cpu_supports("avx2")) return FillBoxAvx2;
#endif
    (void)path;
    return FillBoxBaseline;
}

} // namespace

bool RowFillPathAvailable(TRowFillPath path)
{
    return path == TRowFillPath::Baseline || PathFunction(path) != FillBoxBaseline;
}

bool FillOpaqueColumnsOn(TRowFillPath path, QImage& image, int32_t left,
                         const std::vector<int32_t>& top, const std::vector<int32_t>& bottom,
                         int32_t first, int32_t last, uint32_t argb, const QRect& within)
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
    const TCanvas canvas{image.bits(), image.bytesPerLine(), y0, y1, argb};
    PathFunction(path)(canvas, left, x0, x1, top.data(), bottom.data());
    return true;
}

bool FillOpaqueColumns(QImage& image, int32_t left, const std::vector<int32_t>& top,
                       const std::vector<int32_t>& bottom, int32_t first, int32_t last,
                       uint32_t argb, const QRect& within)
{
    static const TRowFillPath best =
        RowFillPathAvailable(TRowFillPath::Avx2) ? TRowFillPath::Avx2 : TRowFillPath::Baseline;
    return FillOpaqueColumnsOn(best, image, left, top, bottom, first, last, argb, within);
}
