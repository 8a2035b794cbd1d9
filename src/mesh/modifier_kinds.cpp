/*
 * Converts between modifier kind codes and names. Codes with an effect use the names in
 * MODIFIER_KINDS, and codes up to 255 get generated "KindN" names, so that stored kinds without an
 * effect round-trip by number.
 */
#include "mesh/modifier_kinds.h"

#include <cstdio>
#include <cstring>

int findModifierKind(const char* name) {
    for (int k = 0; k < MODIFIER_KIND_COUNT; ++k)
        if (!std::strcmp(MODIFIER_KINDS[k].name, name)) return k;
    int code = 0;
    int used = 0;
    // Kinds without an effect still round-trip by number.
    if (std::sscanf(name, "Kind%d%n", &code, &used) == 1 && name[used] == '\0' &&
        code >= MODIFIER_KIND_COUNT && code <= 255)
        return code;
    return -1;
}

const char* modifierKindName(int kind) {
    static const char* const UNUSED_NAMES[] = {
#define N10(d) "Kind" #d "0", "Kind" #d "1", "Kind" #d "2", "Kind" #d "3", "Kind" #d "4", \
               "Kind" #d "5", "Kind" #d "6", "Kind" #d "7", "Kind" #d "8", "Kind" #d "9"
        "Kind68", "Kind69", N10(7), N10(8), N10(9), N10(10), N10(11), N10(12), N10(13), N10(14),
        N10(15), N10(16), N10(17), N10(18), N10(19), N10(20), N10(21), N10(22), N10(23), N10(24),
        "Kind250", "Kind251", "Kind252", "Kind253", "Kind254", "Kind255",
#undef N10
    };
    // 2 + 18 × 10 + 6 = 188 names, one for each code from 68 to 255.
    static_assert(sizeof UNUSED_NAMES / sizeof UNUSED_NAMES[0] == 256 - MODIFIER_KIND_COUNT);
    if (kind < 0 || kind > 255) return nullptr;
    if (kind < MODIFIER_KIND_COUNT) return MODIFIER_KINDS[kind].name;
    return UNUSED_NAMES[kind - MODIFIER_KIND_COUNT];
}
