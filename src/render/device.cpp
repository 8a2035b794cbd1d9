#include "render/device.h"

#include <cstring>

#include "render/frame.h"
#include "scene/scene_defaults.h"
#include "scene/texture_slots.h"
#include "texgen/texture_stage.h"

DeviceState device;

void chooseDeviceBackend(gfx::Backend backend, bool offscreen) {
    device.backend = backend;
    device.offscreen = offscreen;
}

void setVsync(bool vsync) { device.vsync = vsync; }

void setKeepAspect(bool keepAspect) { device.keepAspect = keepAspect; }

// Maps device coordinates (x, y, z) to view space (x, -z, y + 4): the look-at point sits four
// units in front of the viewer.
const float VIEW_MATRIX[16] = {
    1, 0, 0, 0,
    0, 0, 1, 0,
    0, -1, 0, 0,
    0, 0, 4, 1,
};

// Left-handed perspective, 90 degrees across at 4:3, near about 0.5 and far about 400. These are
// the values the show was tuned with; they are not derived from a field of view.
const float PROJECTION_MATRIX[16] = {
    1.0f, 0, 0, 0,
    0, 1.33333337f, 0, 0,
    0, 0, 1.00125158f, 1.0f,
    0, 0, -0.500312686f, 0,
};

void resetDeviceState() {
    const gfx::Backend backend = device.backend;
    const bool offscreen = device.offscreen;
    const bool vsync = device.vsync, keepAspect = device.keepAspect;
    device = DeviceState{};
    device.backend = backend;
    device.offscreen = offscreen;
    device.vsync = vsync;
    device.keepAspect = keepAspect;
    resetTextureSlots();
}

namespace {

constexpr int START_SLOT_SIDE = TexGenState{}.texSide;  // the stage's side before any program

void fillWhite(gfx::Texture texture) {
    const gfx::LockedRect rect = gfx::lockTexture(texture, gfx::LOCK_DISCARD);
    if (!rect.bits) return;
    for (int row = 0; row < START_SLOT_SIDE; ++row) std::memset(rect.bits + row * rect.pitch, 0xFF, START_SLOT_SIDE * 4);
    gfx::unlockTexture(texture);
}

}  // namespace

gfx::Texture createStartTexture(int slot) {
    const gfx::Texture texture = gfx::createTexture(START_SLOT_SIDE, false);
    if (slot == WHITE_SLOT) fillWhite(texture);
    return texture;
}

bool initDevice(os::Window window, const DisplaySettings& settings) {
    gfx::DeviceDesc desc;
    desc.width = settings.width;
    desc.height = settings.height;
    desc.windowed = settings.windowed != 0;
    desc.vsync = device.vsync;
    desc.keepAspect = device.keepAspect;
    desc.backend = device.backend;
    desc.window = device.offscreen ? 0 : window;
    if (!gfx::createDevice(desc)) return false;

    writeSceneDefaults();
    for (int slot = 0; slot < TEXTURE_SLOT_COUNT; ++slot) textureSlots[slot].texture = createStartTexture(slot);
    sceneCaptureHook = renderSceneCapture;
    gfx::setRenderState(gfx::RS_CULLMODE, CULL_NOTHING);
    gfx::setTransform(gfx::TS_VIEW, VIEW_MATRIX);
    setPerspective();
    return true;
}

void releaseDevice() {
    if (gfx::deviceExists()) gfx::releaseDevice();
    for (TextureSlot& slot : textureSlots) slot.texture = 0;
}

void setIdentityWorld() {
    static const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    gfx::setTransform(gfx::TS_WORLD, identity);
}

void setPerspective() { gfx::setTransform(gfx::TS_PROJECTION, PROJECTION_MATRIX); }
