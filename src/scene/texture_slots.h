// The 256 texture slots objects and material stages name by index: the texture generator fills them,
// object drawing binds them.
#pragma once
#include <cstdint>

#include "platform/gfx.h"

constexpr int TEXTURE_SLOT_COUNT = 256;
constexpr uint8_t WHITE_SLOT = 253;

struct TextureSlot {
    gfx::Texture texture;
    int32_t captureSide;  // side of a frame capture made for this slot; 32 for 0-253, 0 for 254-255
};
extern TextureSlot textureSlots[TEXTURE_SLOT_COUNT];

// Forgets every slot's texture (the device that held them is gone) and capture side.
void resetTextureSlots();
