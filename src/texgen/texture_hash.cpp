/*
 * Fingerprints a bitmap with 64-bit FNV-1a and formats the slot line around it.
 */
#include "texgen/texture_hash.h"

#include <cstdio>

uint64_t bitmapHash(const uint8_t* bytes, size_t size) {
    uint64_t hash = 14695981039346656037ull;
    for (size_t i = 0; i < size; ++i) hash = (hash ^ bytes[i]) * 1099511628211ull;
    return hash;
}

void formatSlotHash(char* out, size_t size, uint8_t slot, uint8_t slotMode, int32_t side, const uint8_t* bitmap) {
    // Four bytes a pixel, computed in size_t rather than int.
    const size_t bytes = static_cast<size_t>(side) * static_cast<size_t>(side) * 4;
    std::snprintf(out, size, "slot %u mode %u side %d fnv1a %016llx", unsigned{slot}, unsigned{slotMode}, side,
                  static_cast<unsigned long long>(bitmapHash(bitmap, bytes)));
}
