#include "platform/LargePages.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

#ifdef __linux__
#include <sys/mman.h>
#endif

namespace {

constexpr size_t kLargePage = size_t(2) << 20;
// Below about half a large page the ordinary allocation costs as little; far above any
// screen's plot, Qt's own checks of an image's size apply.
constexpr size_t kWorthIt = kLargePage / 2;
constexpr size_t kLargest = size_t(1) << 30;

void FreeLarge(void* block) { std::free(block); }

// The block is mapped with small pages first and only then offered for large ones, which
// the kernel's background thread puts together later: asked for at the first touch
// instead, a large page may make that touch wait while the kernel compacts memory,
// seconds on a fragmented system.
void* AllocLarge(size_t bytes)
{
    const size_t rounded = (bytes + kLargePage - 1) / kLargePage * kLargePage;
    void* block = std::aligned_alloc(kLargePage, rounded);
    if (!block) return nullptr;
    std::memset(block, 0, rounded);
#ifdef MADV_HUGEPAGE
    madvise(block, rounded, MADV_HUGEPAGE);
#endif
    return block;
}

} // namespace

QImage LargePageImage(int w, int h, QImage::Format format)
{
    if (w <= 0 || h <= 0 || format == QImage::Format_Invalid) return QImage(w, h, format);
    const int depth = QImage::toPixelFormat(format).bitsPerPixel();
    const qsizetype line = (qsizetype(w) * depth + 31) / 32 * 4;
    const size_t bytes = size_t(line) * size_t(h);
    if (bytes < kWorthIt || bytes > kLargest) return QImage(w, h, format);
    void* block = AllocLarge(bytes);
    if (!block) return QImage(w, h, format);
    return QImage(static_cast<uchar*>(block), w, h, line, format, FreeLarge, block);
}
