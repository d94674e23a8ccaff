#include "dsp/PageAdvice.h"

#include <cstdint>

#ifdef __linux__
#include <sys/mman.h>
#endif

void OfferLargePages(void* block, size_t bytes)
{
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    if (!block || bytes < kLargePageBytes) return;
    const uintptr_t start = reinterpret_cast<uintptr_t>(block);
    const uintptr_t first = (start + kLargePageBytes - 1) / kLargePageBytes * kLargePageBytes;
    const uintptr_t end = (start + bytes) / kLargePageBytes * kLargePageBytes;
    // Refused (large pages off, an old kernel): the block stays as it is.
    if (end > first) (void)madvise(reinterpret_cast<void*>(first), end - first, MADV_HUGEPAGE);
#else
    (void)block;
    (void)bytes;
#endif
}
