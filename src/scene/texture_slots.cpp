/*
 * Owns the texture slots; a reset value-initialises each slot, so captureSide becomes 0.
 */
#include "scene/texture_slots.h"

TextureSlot textureSlots[TEXTURE_SLOT_COUNT];

void resetTextureSlots() {
    for (TextureSlot& slot : textureSlots) slot = TextureSlot{};
}
