// Large pages for long records and their summaries. A full view of a long record reads
// a few lines round every column boundary, hundreds of kilobytes apart: with 4 KiB pages
// nearly every one of those reads also misses the TLB and walks the page tables, which
// costs as much as the reads. A 2 MiB page covers 512 times as much.
//
// Engine-internal. Only an advice (Linux' transparent huge pages where the system allows
// them on request); elsewhere, or where the system declines, nothing changes.
#pragma once

#include <cstddef>

inline constexpr size_t kHugePage = size_t(2) << 20;

// Asks for large pages over the whole 2 MiB pages inside [p, p + bytes). Pages already
// touched keep what they have, so the advice is given before the block is written.
void AdviseHugePages(void* p, size_t bytes);
