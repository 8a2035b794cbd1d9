// The device and the state that stays fixed for the whole run: 256 texture slots, the material
// table, the white slot, the constant view and projection transforms.
#pragma once
#include <cstdint>

#include "platform/gfx.h"
#include "platform/os.h"

constexpr int TEXTURE_SLOT_COUNT = 256;
constexpr uint8_t WHITE_SLOT = 253;

struct TextureSlot {
    gfx::Texture texture;
    int32_t captureSide;  // side of a frame capture made for this slot; 32 for 0-253, 0 for 254-255
};

struct ColourValue {
    float r, g, b, a;
};

// Laid out as the device's material record and handed to it unchanged.
struct MaterialRecord {
    ColourValue Diffuse;
    ColourValue Ambient;
    ColourValue Specular;
    ColourValue Emissive;
    float Power;
};

struct DeviceState {
    TextureSlot textureSlots[TEXTURE_SLOT_COUNT];
    MaterialRecord materials[TEXTURE_SLOT_COUNT];
    gfx::Backend backend = gfx::Backend::GL;  // which device initDevice creates
    bool offscreen = false;                   // GL without a window
    bool vsync = false;
    bool keepAspect = false;
};
extern DeviceState device;

// Creates the device for shell.displaySettings on `window`, the default object, the camera
// presets, the 256 slots and the fixed transforms. False when the device cannot be created.
bool initDevice(os::Window window);
void releaseDevice();
// (Re)creates one slot's texture: mode 0 a texture filled by upload, 1 a render target, any other
// value none. The slot becomes the texture generator's current slot in every case.
void createTextureSlot(uint8_t slot, uint16_t side, uint8_t slotMode);
void setIdentityWorld();
void setPerspective();
void resetDeviceState();

// The fixed transforms (row-vector matrices).
extern const float VIEW_MATRIX[16];
extern const float PROJECTION_MATRIX[16];
