// The browser's memory only grows; the pages are zeroed as the contract says, and the allocator's
// free memory stays with it.
#include "platform/memory_pages.h"

#include <cstdint>
#include <cstring>

namespace os {

void releasePages(void* at, size_t bytes) {
    const uintptr_t page = 4096;
    const auto begin = reinterpret_cast<uintptr_t>(at);
    const uintptr_t first = (begin + page - 1) / page * page;
    const uintptr_t end = (begin + bytes) / page * page;
    if (end > first) std::memset(reinterpret_cast<void*>(first), 0, end - first);
}

void releaseFreedMemory() {}

}  // namespace os
