// Shared between the device front end and its back ends; not for the engine.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/gfx.h"

namespace gfx::detail {

struct TextureRecord {
    bool live = false;
    bool renderTarget = false;
    int side = 0;
    // Level 0 on the processor, B G R A, row 0 first. The null device keeps its pixels here from
    // creation on; the GL device only once a lock asks for them (most textures are never read back).
    std::unique_ptr<uint8_t[]> pixels;
    bool pixelsCurrent = false;  // `pixels` hold what the texture holds
    bool lockedForWrite = false;
    unsigned glTexture = 0;
    unsigned glFramebuffer = 0;  // render targets: the grab destination
};

struct State {
    bool created = false;
    DeviceDesc desc;
    std::string error;

    uint32_t renderStates[RENDER_STATE_COUNT];
    uint32_t stageStates[STAGE_COUNT][STAGE_STATE_COUNT];
    uint32_t samplerStates[SAMPLER_COUNT][SAMPLER_STATE_COUNT];
    uint32_t dmapSamplerStates[SAMPLER_STATE_COUNT];
    Texture stageTextures[STAGE_COUNT];
    float world[16], view[16], projection[16];
    Viewport viewport;
    Material material;
    Light lights[LIGHT_COUNT];
    bool lightEnabled[LIGHT_COUNT];
    uint32_t fvf = 0;
    uint32_t frames = 0;

    std::vector<TextureRecord> textures;  // index = handle; 0 unused
    std::unique_ptr<uint8_t[]> backBufferCopy;  // width * height * 4 bytes from the first lockBackBuffer on

    void (*presentOverlay)() = nullptr;
    PictureRect presented;

    Call* log = nullptr;
    int logCapacity = 0;
    int logSize = 0;
    FrameCounters counters;
};
extern State dev;

TextureRecord* record(Texture texture);
// The vertices a draw of `primitiveCount` primitives reads: a line strip shares its points, a
// triangle list (every other code) takes three a triangle.
inline uint32_t primitiveVertexCount(uint32_t primitive, uint32_t primitiveCount) {
    return primitive == PT_LINESTRIP ? primitiveCount + 1 : primitiveCount * 3;
}

// The GL back end.
namespace gl {
bool create(const DeviceDesc& desc, std::string& error);
void release();
// A texture of t.side whose level 0 is all zeros.
void createTexture(TextureRecord& t);
void releaseTexture(TextureRecord& t);
// Level 0 from the packed rows at `bits`.
void uploadTexture(TextureRecord& t, const uint8_t* bits);
// Level 0 into t.pixels.
void readTexture(TextureRecord& t);
void clear(uint32_t flags, uint32_t colour, float z);
void beginScene();
void present();
void draw(uint32_t primitive, uint32_t primitiveCount, const void* vertices, uint32_t stride);
void grab(TextureRecord& target);
void readBackBuffer(uint8_t* out);
void readBackBuffer(PixelOrder order, uint8_t* out);
void finish();
}  // namespace gl

}  // namespace gfx::detail
