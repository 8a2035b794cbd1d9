// State of the texture stage shared with the device: the side of the bitmaps being painted and the
// slot being painted.
#pragma once
#include <cstdint>

struct TexGenState {
    int32_t texSide = 32;     // side of the current program's bitmaps
    int32_t currentSlot = 0;  // slot the current program paints
};
extern TexGenState texgen;
