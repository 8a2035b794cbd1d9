// Handing memory the program no longer needs back to the system while the program runs on, so that
// a short-lived peak (the texture stage's working bitmaps) does not stay resident afterwards.
#pragma once
#include <cstddef>

namespace os {

// The whole pages within [at, at + bytes) go back to the system and read as zeros afterwards, as
// freshly allocated zeroed memory does; the bytes around them, in partial pages, are left as they
// are. The memory stays allocated and usable. Where pages cannot be given back, the range is zeroed.
void releasePages(void* at, size_t bytes);

// Gives back what the allocator holds of freed memory (every thread's pool of it), which it would
// otherwise keep resident for later allocations.
void releaseFreedMemory();

}  // namespace os
