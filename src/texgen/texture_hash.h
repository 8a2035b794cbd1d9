// A texture's fingerprint: FNV-1a (64 bits) of its bitmap's bytes in memory order, and the line that
// names a program's result by it, "slot 3 mode 0 side 256 fnv1a 0123456789abcdef". Two builds (the
// desktop's and the browser's) print these lines to show that they paint the same bitmaps, bit for bit.
#pragma once
#include <cstddef>
#include <cstdint>

uint64_t bitmapHash(const uint8_t* bytes, size_t size);
// The line for a result as texResultHook sees it (no newline), cut to `size` bytes, always terminated.
void formatSlotHash(char* out, size_t size, uint8_t slot, uint8_t slotMode, int32_t side, const uint8_t* bitmap);
