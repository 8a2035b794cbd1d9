// The graphics device: the fixed-function device operations the engine draws with.
//
// What the engine relies on from each operation is written beside it. States are stored by the
// numeric codes of gfx_codes.h and resolved when something is drawn, so setting a state costs an
// array write. Two back ends sit behind this front end:
//   - GL: OpenGL 3.3 core through libepoxy (WebGL 2 in the browser), on an os window or offscreen;
//     the back buffer is a framebuffer object of the chosen size, row 0 at the top, presented scaled
//     into the window.
//   - Null: no pixels at all; every call is stored and, when asked, logged, so tests can check the
//     sequence of states an object sets without a GL context.
// Every operation is valid in both; read-backs return zeros on the null back end.
#pragma once
#include <cstdint>

#include "platform/gfx_codes.h"
#include "platform/os.h"

namespace gfx {

enum class Backend { Null, GL };

struct DeviceDesc {
    int width = 800;           // back-buffer size in pixels
    int height = 600;
    bool windowed = true;      // false: a desktop-sized full-screen window, back buffer scaled into it
    bool vsync = false;        // true: present waits for the retrace
    bool keepAspect = false;   // true: present letterboxes the 4:3 picture instead of stretching it
    Backend backend = Backend::GL;
    os::Window window = 0;     // GL: the window presented into; 0 (or a headless one) renders offscreen
};

// Creates the device. Returns false (and creates nothing) when the back end cannot start; the
// reason is available from lastError().
bool createDevice(const DeviceDesc& desc);
// Releases every texture and the device. Safe to call without a device.
void releaseDevice();
bool deviceExists();
const char* lastError();
int backBufferWidth();
int backBufferHeight();

// ---- Textures ---------------------------------------------------------------------------------
// A texture is a square A8R8G8B8 image, bytes B, G, R, A in memory, level 0 only being sampled.
// Handles are small positive integers; 0 is "no texture".
using Texture = int;
Texture createTexture(int side, bool renderTarget);
void releaseTexture(Texture texture);
int textureSide(Texture texture);
bool textureIsRenderTarget(Texture texture);

struct LockedRect {
    uint8_t* bits = nullptr;  // row 0 first
    int pitch = 0;            // bytes from one row to the next
};
// A new texture's level 0 is all zeros.
// Locks level 0 for the whole surface. LOCK_DISCARD: the caller rewrites all of it; LOCK_READONLY:
// the caller only reads. The first lock of a texture makes a copy of level 0 on the processor
// (reading it back unless LOCK_DISCARD), which later locks reuse until drawing or updateTexture
// changes the texture: a texture read every frame (a height map) is read back once.
LockedRect lockTexture(Texture texture, uint32_t flags);
void unlockTexture(Texture texture);
// Replaces level 0 with the side x side pixels at `bits` (B G R A, packed rows, row 0 first), taken
// from there: no copy stays on the processor.
void updateTexture(Texture texture, const uint8_t* bits);

// ---- States -----------------------------------------------------------------------------------
// A new device starts with the fixed-function defaults the show is drawn against: depth test on,
// lighting on, stage 0 MODULATE of texture and diffuse, point filters, and so on.
void setRenderState(uint32_t state, uint32_t value);
uint32_t renderState(uint32_t state);
void setSamplerState(uint32_t sampler, uint32_t state, uint32_t value);
uint32_t samplerState(uint32_t sampler, uint32_t state);
void setTextureStageState(uint32_t stage, uint32_t state, uint32_t value);
uint32_t textureStageState(uint32_t stage, uint32_t state);
void setTexture(uint32_t stage, Texture texture);
Texture texture(uint32_t stage);

// Row-vector matrices, 16 floats, rows in order (m[0..3] is row 1).
void setTransform(uint32_t transform, const float m[16]);
void getTransform(uint32_t transform, float m[16]);

struct Viewport {
    uint32_t x = 0, y = 0, width = 0, height = 0;
    float minZ = 0.0f, maxZ = 1.0f;
};
void setViewport(const Viewport& viewport);

struct Colour {
    float r = 0, g = 0, b = 0, a = 0;
};
struct Material {
    Colour diffuse, ambient, specular, emissive;
    float power = 0;
};
void setMaterial(const Material& material);
const Material& material();

struct Vec3 {
    float x = 0, y = 0, z = 0;
};
struct Light {
    uint32_t type = LIGHT_DIRECTIONAL;
    Colour diffuse, specular, ambient;
    Vec3 position, direction;
    float range = 0, falloff = 0;
    float attenuation0 = 0, attenuation1 = 0, attenuation2 = 0;
    float theta = 0, phi = 0;
};
constexpr int LIGHT_COUNT = 8;
void setLight(uint32_t index, const Light& light);
void lightEnable(uint32_t index, bool enable);
bool lightEnabled(uint32_t index);

// ---- Frame ------------------------------------------------------------------------------------
// Clear with a depth above 1.0 clears to 1.0. Colour is 0xAARRGGBB.
void clear(uint32_t flags, uint32_t colour, float z, uint32_t stencil);
void beginScene();
void endScene();
// Shows the back buffer, scaled to the window's drawable size; without a window it does nothing
// but count the frame.
void present();
// Draws over the picture in the window, after it is shown and before the swap (the authoring
// overlay); the back buffer never sees it. Null removes it.
void setPresentOverlay(void (*draw)());
// Where present put the picture in the window's drawable, in pixels from the top left; all zero
// before the first present into a window.
struct PictureRect {
    int x = 0, y = 0, width = 0, height = 0;
};
PictureRect presentedPicture();

void setFvf(uint32_t fvf);
// Draws from the caller's memory at once. Triangle lists take the 36-byte mesh vertex
// (position, normal, diffuse colour, u, v); line strips take vertices of `stride` bytes of which
// the first 12 are the position.
void drawPrimitiveUp(uint32_t primitive, uint32_t primitiveCount, const void* vertices, uint32_t stride);

// Copies the whole back buffer, scaled, into level 0 of a render-target texture (no filtering).
void stretchBackBufferToTexture(Texture target);
// Reads the back buffer as A8R8G8B8, row 0 at the top. The pointer stays valid until the next
// drawing call or unlock.
LockedRect lockBackBuffer();
void unlockBackBuffer();
// Byte orders the driver reads the back buffer in itself, so that capture needs no pass over the
// pixels on the processor.
enum class PixelOrder : int { Rgb = 3, Rgba = 4 };
// Reads the back buffer into `out` (width * height * 3 or 4 bytes), packed rows, row 0 at the top.
// The alpha of Rgba is what drawing left there, not opaque. Zeros on the null device.
void readBackBuffer(PixelOrder order, uint8_t* out);
// Waits until every drawing call so far has been carried out. The driver otherwise queues whole
// frames and draws them at the next read-back, where an offscreen loop could not stop between them.
void finish();

// ---- Tests and tools --------------------------------------------------------------------------
// A record of the calls made, for tests of call sequences. Off by default.
struct Call {
    enum Kind : uint8_t { RenderState, SamplerState, StageState, SetTexture, SetMaterial, SetLight,
                          LightEnable, Clear, Draw, Grab, Begin, End, Present, Transform } kind;
    uint32_t a = 0, b = 0, c = 0;  // state/stage/sampler, code, value (meaning by kind)
};
void setCallLog(Call* buffer, int capacity);  // null stops logging
int callLogSize();
uint32_t frameCount();  // presents so far

// What was sent to be drawn since the last resetFrameCounters(), counted by the front end, so that
// both back ends give the same figures. A draw of no primitives (or no vertices) is not counted.
struct FrameCounters {
    uint32_t drawCalls = 0;
    uint32_t vertices = 0;   // as the device reads them: 3 a triangle, count + 1 for a line strip
    uint32_t triangles = 0;  // of triangle lists; line strips add none
};
void resetFrameCounters();
const FrameCounters& frameCounters();

}  // namespace gfx
