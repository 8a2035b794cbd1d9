/*
 * Gives memory back to the system: madvise drops the whole pages inside a range, and malloc_trim
 * returns the allocator's freed memory.
 */
#include "platform/memory_pages.h"

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>

namespace os {

void releasePages(void* at, size_t bytes) {
    const auto page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
    const auto begin = reinterpret_cast<uintptr_t>(at);
    // Rounds inward: with 4096-byte pages, begin 5000 and 10000 bytes give first 8192 and end
    // 12288, so one whole page.
    const uintptr_t first = (begin + page - 1) / page * page;
    const uintptr_t end = (begin + bytes) / page * page;
    if (end <= first) return;
    // Private anonymous pages: the next touch maps a fresh zero page.
    if (madvise(reinterpret_cast<void*>(first), end - first, MADV_DONTNEED) != 0)
        std::memset(reinterpret_cast<void*>(first), 0, end - first);
}

void releaseFreedMemory() { malloc_trim(0); }

}  // namespace os
