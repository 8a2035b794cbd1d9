// The device and the state that stays fixed for the whole run: the device's options, the texture
// of every slot, the white slot, the constant view and projection transforms.
#pragma once
#include <cstdint>

#include "platform/gfx.h"
#include "platform/os.h"

// Not one of gfx's cull modes: the device culls nothing for it. The device starts with it, and
// normal modes 1, 3 and 4 set it.
constexpr uint32_t CULL_NOTHING = 16;

// What the settings dialog or the command line chose.
struct DisplaySettings {
    int32_t width = 800;
    int32_t height = 600;
    uint8_t windowed = 1;
};

struct DeviceState {
    gfx::Backend backend = gfx::Backend::GL;  // which device initDevice creates
    bool offscreen = false;                   // GL without a window
    bool vsync = false;
    bool keepAspect = false;
};
extern DeviceState device;

// Which device initDevice creates; `offscreen`: GL without a window.
void chooseDeviceBackend(gfx::Backend backend, bool offscreen);
void setVsync(bool vsync);
// Letterboxes the 4:3 picture in a window of another shape instead of stretching it.
void setKeepAspect(bool keepAspect);

// Creates the device with the back-buffer size and window mode of `settings` on `window`, writes
// the scene defaults (scene/scene_defaults.h), creates the 256 slots' textures and sets the fixed
// transforms; installs the scene capture the texture stage calls. False when the device cannot be
// created.
bool initDevice(os::Window window, const DisplaySettings& settings);
// A new texture as device creation gives slot `slot`: 32 x 32, never uploaded, except the white
// slot, filled white. The caller owns it.
gfx::Texture createStartTexture(int slot);
void releaseDevice();
void setIdentityWorld();
void setPerspective();
void resetDeviceState();

// The fixed transforms (row-vector matrices).
extern const float VIEW_MATRIX[16];
extern const float PROJECTION_MATRIX[16];
