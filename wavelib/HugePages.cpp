/*
 * Rounds a memory block inward to whole 2 MiB pages and passes that span, if not empty, to Linux's
 * madvise; elsewhere it does nothing.
 */
#include "wavelib/HugePages.h"

#include <cstdint>

#if defined(__linux__)
#include <sys/mman.h>
#endif

void AdviseHugePages(void* p, size_t bytes)
{
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    const uintptr_t begin = (uintptr_t(p) + kHugePage - 1) & ~uintptr_t(kHugePage - 1);
    const uintptr_t end = (uintptr_t(p) + bytes) & ~uintptr_t(kHugePage - 1);
    if (p && end > begin) madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
#else
    (void)p;
    (void)bytes;
#endif
}
