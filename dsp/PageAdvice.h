// Large blocks of memory offered to be mapped with 2 MiB pages.
//
// A full view of a long record reads a line at each of thousands of places spread over
// the tens of megabytes of its summary, and a transform beyond the last-level cache
// strides through all of its scratch: with 4 KiB pages nearly every such read misses the
// processor's address translations as well as its caches, and the walk of the page
// tables (twice as long under a hypervisor) is paid before the line can even be asked
// for. With 2 MiB pages the translations of such a block fit the processor's table.
//
// Only an offer: where the system has large pages off, or none free, the block keeps small
// pages and everything works as before.
//
// May include: the standard library; the source file also the system's <sys/mman.h>.
#pragma once

#include <cstddef>

// Blocks from this size on are worth offering: a large page must lie wholly inside one.
inline constexpr size_t kLargePageBytes = size_t(2) << 20;

// Offers the whole large pages inside block[0 .. bytes-1]. Best called before the block is
// first written: the pages are then made large as they are first touched, instead of being
// gathered later by the kernel's background thread.
void OfferLargePages(void* block, size_t bytes);
