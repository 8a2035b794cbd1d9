// The device front end: state storage by numeric code, textures with their processor copies where
// something reads them, the call log, and dispatch to the back end.
#include <cstring>
#include <memory>

#include "platform/gfx.h"
#include "platform/gfx_internal.h"

namespace gfx {
namespace detail {

// The one device state that every function here reads and writes, so there is only ever one device
// at a time.
State dev;

// Slot 0 is the placeholder createDevice adds, so handle 0 never resolves; out-of-range handles
// and released slots also give null.
TextureRecord* record(Texture texture) {
    if (texture <= 0 || texture >= static_cast<int>(dev.textures.size())) return nullptr;
    TextureRecord& t = dev.textures[static_cast<size_t>(texture)];
    return t.live ? &t : nullptr;
}

}  // namespace detail

using detail::dev;

// The null back end and a device not yet created both take the store-only paths.
static bool useGl() { return dev.created && dev.desc.backend == Backend::GL; }

// Left uninitialised for the caller to fill, as make_unique_for_overwrite would (which the browser
// build's libc++ lacks).
static std::unique_ptr<uint8_t[]> uninitialisedBytes(size_t bytes) {
    return std::unique_ptr<uint8_t[]>(new uint8_t[bytes]);
}

// The side is widened to size_t before multiplying, so a large side cannot overflow int. For
// example, side 256 gives 256 * 256 * 4 = 262144 bytes.
static size_t textureBytes(const detail::TextureRecord& t) {
    return static_cast<size_t>(t.side) * static_cast<size_t>(t.side) * 4;
}

// Once the buffer is full, further calls are dropped silently, so logSize stops at the capacity.
static void logCall(Call::Kind kind, uint32_t a, uint32_t b = 0, uint32_t c = 0) {
    if (!dev.log || dev.logSize >= dev.logCapacity) return;
    dev.log[dev.logSize++] = Call{kind, a, b, c};
}

// Float-valued states such as fog end are stored as their bit pattern in the uint32_t state
// arrays.
static uint32_t floatBits(float f) {
    uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    return u;
}

static void setIdentity(float m[16]) {
    // Indices 0, 5, 10 and 15 are the diagonal of the 4x4 matrix.
    for (int i = 0; i < 16; ++i) m[i] = (i % 5 == 0) ? 1.0f : 0.0f;
}

// The defaults of a freshly created device with a depth buffer.
static void setDefaultStates() {
    // States missing from the list below stay zero, for example alpha test, blending and fog.
    std::memset(dev.renderStates, 0, sizeof dev.renderStates);
    uint32_t* states = dev.renderStates;
    states[RS_ZENABLE] = ZB_TRUE;
    states[RS_FILLMODE] = FILL_SOLID;
    states[RS_SHADEMODE] = SHADE_GOURAUD;
    states[RS_ZWRITEENABLE] = 1;
    states[RS_SRCBLEND] = BLEND_ONE;
    states[RS_DESTBLEND] = BLEND_ZERO;
    states[RS_CULLMODE] = CULL_CCW;
    states[RS_ZFUNC] = CMP_LESSEQUAL;
    states[RS_ALPHAFUNC] = CMP_ALWAYS;
    states[RS_FOGEND] = floatBits(1.0f);
    states[RS_LIGHTING] = 1;
    states[RS_COLORVERTEX] = 1;
    states[RS_LOCALVIEWER] = 1;
    states[RS_DIFFUSEMATERIALSOURCE] = MCS_COLOR1;
    states[RS_SPECULARMATERIALSOURCE] = MCS_COLOR2;
    states[RS_AMBIENTMATERIALSOURCE] = MCS_MATERIAL;
    states[RS_EMISSIVEMATERIALSOURCE] = MCS_MATERIAL;
    states[RS_BLENDOP] = BLENDOP_ADD;

    std::memset(dev.stageStates, 0, sizeof dev.stageStates);
    for (uint32_t s = 0; s < STAGE_COUNT; ++s) {
        uint32_t* st = dev.stageStates[s];
        st[TSS_COLOROP] = s == 0 ? TOP_MODULATE : TOP_DISABLE;
        st[TSS_ALPHAOP] = s == 0 ? TOP_SELECTARG1 : TOP_DISABLE;
        st[TSS_COLORARG1] = TA_TEXTURE;
        st[TSS_COLORARG2] = TA_CURRENT;
        st[TSS_ALPHAARG1] = TA_TEXTURE;
        st[TSS_ALPHAARG2] = TA_CURRENT;
        st[TSS_TEXCOORDINDEX] = s;
    }
    std::memset(dev.samplerStates, 0, sizeof dev.samplerStates);
    for (auto& sampler : dev.samplerStates) {
        sampler[SAMP_ADDRESSU] = TADDRESS_WRAP;
        sampler[SAMP_ADDRESSV] = TADDRESS_WRAP;
        sampler[SAMP_MAGFILTER] = TEXF_POINT;
        sampler[SAMP_MINFILTER] = TEXF_POINT;
        sampler[SAMP_MIPFILTER] = TEXF_NONE;
    }
    std::memset(dev.dmapSamplerStates, 0, sizeof dev.dmapSamplerStates);
    std::memset(dev.stageTextures, 0, sizeof dev.stageTextures);
    setIdentity(dev.world);
    setIdentity(dev.view);
    setIdentity(dev.projection);
    dev.material = Material{};
    for (Light& l : dev.lights) l = Light{};
    std::memset(dev.lightEnabled, 0, sizeof dev.lightEnabled);
}

// Any existing device is released first. The back end is started before created is set, so a
// failed start leaves no device.
bool createDevice(const DeviceDesc& desc) {
    if (dev.created) releaseDevice();
    dev.error.clear();
    dev.desc = desc;
    if (desc.width <= 0 || desc.height <= 0) {
        dev.error = "back buffer size must be positive";
        return false;
    }
    if (desc.backend == Backend::GL && !detail::gl::create(desc, dev.error)) return false;
    dev.created = true;
    setDefaultStates();
    dev.viewport = Viewport{0, 0, static_cast<uint32_t>(desc.width), static_cast<uint32_t>(desc.height), 0, 1};
    // The table restarts with the empty placeholder at index 0, so handles begin at 1.
    dev.textures.clear();
    dev.textures.emplace_back();
    dev.backBufferCopy.reset();
    dev.frames = 0;
    dev.counters = FrameCounters{};
    return true;
}

// On GL, each live texture is released before the context it belongs to.
void releaseDevice() {
    if (!dev.created) return;
    if (dev.desc.backend == Backend::GL) {
        for (auto& t : dev.textures)
            if (t.live) detail::gl::releaseTexture(t);
        detail::gl::release();
    }
    dev.textures.clear();
    dev.backBufferCopy.reset();
    dev.created = false;
}

bool deviceExists() { return dev.created; }
const char* lastError() { return dev.error.c_str(); }
int backBufferWidth() { return dev.desc.width; }
int backBufferHeight() { return dev.desc.height; }

// On the null back end, make_unique value-initialises the processor copy to zeros, which is the
// all-zero level 0 a new texture promises. On GL, no copy exists until the first lock.
Texture createTexture(int side, bool renderTarget) {
    if (!dev.created || side <= 0) return 0;
    detail::TextureRecord t;
    t.live = true;
    t.side = side;
    t.renderTarget = renderTarget;
    if (useGl()) {
        detail::gl::createTexture(t);
    } else {
        t.pixels = std::make_unique<uint8_t[]>(textureBytes(t));
        t.pixelsCurrent = true;
    }
    // Reuse a released handle so a run that recreates slots does not grow the table.
    for (size_t i = 1; i < dev.textures.size(); ++i) {
        if (!dev.textures[i].live) {
            dev.textures[i] = std::move(t);
            return static_cast<Texture>(i);
        }
    }
    dev.textures.push_back(std::move(t));
    return static_cast<Texture>(dev.textures.size() - 1);
}

void releaseTexture(Texture texture) {
    detail::TextureRecord* t = detail::record(texture);
    if (!t) return;
    if (useGl()) detail::gl::releaseTexture(*t);
    *t = detail::TextureRecord{};
    // Unbinding matters because a stage still holding this handle would otherwise draw whatever
    // texture reuses the slot next.
    for (Texture& bound : dev.stageTextures)
        if (bound == texture) bound = 0;
}

int textureSide(Texture texture) {
    const detail::TextureRecord* t = detail::record(texture);
    return t ? t->side : 0;
}

bool textureIsRenderTarget(Texture texture) {
    const detail::TextureRecord* t = detail::record(texture);
    return t && t->renderTarget;
}

// Locks are not written to the call log. On the null back end, pixelsCurrent is set at creation
// and nothing clears it, so only GL reaches the read-back.
LockedRect lockTexture(Texture texture, uint32_t flags) {
    detail::TextureRecord* t = detail::record(texture);
    if (!t) return {};
    // Left uninitialised: either the read-back below or a LOCK_DISCARD caller fills every byte.
    if (!t->pixels) t->pixels = uninitialisedBytes(textureBytes(*t));
    if (!t->pixelsCurrent && !(flags & LOCK_DISCARD)) {
        detail::gl::readTexture(*t);
        t->pixelsCurrent = true;
    }
    // This flag decides whether unlock uploads the copy, so only a read-only lock skips the
    // upload.
    t->lockedForWrite = !(flags & LOCK_READONLY);
    return {t->pixels.get(), t->side * 4};
}

void unlockTexture(Texture texture) {
    detail::TextureRecord* t = detail::record(texture);
    if (!t) return;
    if (t->lockedForWrite && useGl()) detail::gl::uploadTexture(*t, t->pixels.get());
    // After a write lock, the processor copy equals level 0, so later locks reuse it without
    // reading back.
    if (t->lockedForWrite) t->pixelsCurrent = true;
    t->lockedForWrite = false;
}

void updateTexture(Texture texture, const uint8_t* bits) {
    detail::TextureRecord* t = detail::record(texture);
    if (!t) return;
    if (useGl()) {
        detail::gl::uploadTexture(*t, bits);
        // A copy would only be out of date: the next lock that needs one reads it back.
        t->pixels.reset();
        t->pixelsCurrent = false;
        return;
    }
    // The null back end keeps its processor copy up to date by copying side * side * 4 bytes from
    // the caller.
    std::memcpy(t->pixels.get(), bits, textureBytes(*t));
}

void setRenderState(uint32_t state, uint32_t value) {
    // The call is logged before the range check, so tests see codes the device does not store;
    // reading such a code gives 0.
    logCall(Call::RenderState, state, value);
    if (state < RENDER_STATE_COUNT) dev.renderStates[state] = value;
}

uint32_t renderState(uint32_t state) { return state < RENDER_STATE_COUNT ? dev.renderStates[state] : 0; }

void setSamplerState(uint32_t sampler, uint32_t state, uint32_t value) {
    logCall(Call::SamplerState, sampler, state, value);
    // The displacement-map sampler (256) has its own array. Other samplers from 16 upward are
    // logged but not stored.
    if (state >= SAMPLER_STATE_COUNT) return;
    if (sampler == DMAP_SAMPLER) dev.dmapSamplerStates[state] = value;
    else if (sampler < SAMPLER_COUNT) dev.samplerStates[sampler][state] = value;
}

uint32_t samplerState(uint32_t sampler, uint32_t state) {
    if (state >= SAMPLER_STATE_COUNT) return 0;
    if (sampler == DMAP_SAMPLER) return dev.dmapSamplerStates[state];
    return sampler < SAMPLER_COUNT ? dev.samplerStates[sampler][state] : 0;
}

void setTextureStageState(uint32_t stage, uint32_t state, uint32_t value) {
    logCall(Call::StageState, stage, state, value);
    if (stage < STAGE_COUNT && state < STAGE_STATE_COUNT) dev.stageStates[stage][state] = value;
}

uint32_t textureStageState(uint32_t stage, uint32_t state) {
    return stage < STAGE_COUNT && state < STAGE_STATE_COUNT ? dev.stageStates[stage][state] : 0;
}

void setTexture(uint32_t stage, Texture texture) {
    logCall(Call::SetTexture, stage, static_cast<uint32_t>(texture));
    if (stage < STAGE_COUNT) dev.stageTextures[stage] = texture;
}

Texture texture(uint32_t stage) { return stage < STAGE_COUNT ? dev.stageTextures[stage] : 0; }

// The stored matrix of a transform code, or null for codes the device does not keep.
static float* transformMatrix(uint32_t transform) {
    return transform == TS_WORLD ? dev.world
         : transform == TS_VIEW ? dev.view
         : transform == TS_PROJECTION ? dev.projection : nullptr;
}

void setTransform(uint32_t transform, const float m[16]) {
    // Only the transform code is logged, not the matrix. For codes other than world, view and
    // projection nothing is stored, and getTransform leaves the caller's matrix untouched.
    logCall(Call::Transform, transform);
    if (float* target = transformMatrix(transform)) std::memcpy(target, m, 16 * sizeof(float));
}

void getTransform(uint32_t transform, float m[16]) {
    if (const float* source = transformMatrix(transform)) std::memcpy(m, source, 16 * sizeof(float));
}

// The viewport, vertex format and present overlay are stored without a log entry.
void setViewport(const Viewport& viewport) { dev.viewport = viewport; }

void setMaterial(const Material& m) {
    // The log records only that a material was set, not its values.
    logCall(Call::SetMaterial, 0);
    dev.material = m;
}

const Material& material() { return dev.material; }

void setLight(uint32_t index, const Light& light) {
    logCall(Call::SetLight, index);
    if (index < LIGHT_COUNT) dev.lights[index] = light;
}

void lightEnable(uint32_t index, bool enable) {
    logCall(Call::LightEnable, index, enable);
    if (index < LIGHT_COUNT) dev.lightEnabled[index] = enable;
}

bool lightEnabled(uint32_t index) { return index < LIGHT_COUNT && dev.lightEnabled[index]; }

void clear(uint32_t flags, uint32_t colour, float z, uint32_t stencil) {
    logCall(Call::Clear, flags, colour, stencil);
    // Depth is clamped to 0..1, so 1.5 clears to 1.0 and -0.2 to 0. The stencil value is logged
    // but not passed to the back end.
    if (useGl()) detail::gl::clear(flags, colour, z > 1.0f ? 1.0f : (z < 0.0f ? 0.0f : z));
}

void beginScene() {
    logCall(Call::Begin, 0);
    if (useGl()) detail::gl::beginScene();
}

// Nothing here reaches the back end; the call is only recorded.
void endScene() { logCall(Call::End, 0); }

void present() {
    logCall(Call::Present, 0);
    if (useGl()) detail::gl::present();
    // Frames are counted on both back ends, so frameCount advances even when nothing is shown.
    ++dev.frames;
}

void setPresentOverlay(void (*draw)()) { dev.presentOverlay = draw; }
PictureRect presentedPicture() { return dev.presented; }

void setFvf(uint32_t fvf) { dev.fvf = fvf; }

void drawPrimitiveUp(uint32_t primitive, uint32_t primitiveCount, const void* vertices, uint32_t stride) {
    // The call is logged before the empty check, so the call log shows empty draws that the
    // counters skip.
    logCall(Call::Draw, primitive, primitiveCount, stride);
    if (primitiveCount == 0 || !vertices) return;
    FrameCounters& n = dev.counters;
    ++n.drawCalls;
    // For example, 4 triangles add 12 vertices, and a 5-segment line strip adds 6 vertices and no
    // triangles.
    n.vertices += detail::primitiveVertexCount(primitive, primitiveCount);
    if (primitive != PT_LINESTRIP) n.triangles += primitiveCount;
    if (useGl()) detail::gl::draw(primitive, primitiveCount, vertices, stride);
}

void stretchBackBufferToTexture(Texture target) {
    logCall(Call::Grab, static_cast<uint32_t>(target));
    detail::TextureRecord* t = detail::record(target);
    // An invalid or non-render-target texture is still logged as a grab, but it is left unchanged.
    if (!t || !t->renderTarget) return;
    if (useGl()) {
        detail::gl::grab(*t);
        // The processor copy is now stale, so the next lock that needs it reads the texture back.
        t->pixelsCurrent = false;
    }
}

// One buffer of width * height * 4 bytes is kept for the device's life; createDevice and
// releaseDevice drop it. GL refills it on every lock, while the null back end allocates it
// zero-filled once.
LockedRect lockBackBuffer() {
    if (!dev.created) return {};
    const size_t bytes = static_cast<size_t>(dev.desc.width) * static_cast<size_t>(dev.desc.height) * 4;
    if (useGl()) {
        if (!dev.backBufferCopy) dev.backBufferCopy = uninitialisedBytes(bytes);
        detail::gl::readBackBuffer(dev.backBufferCopy.get());
    } else if (!dev.backBufferCopy) {
        dev.backBufferCopy = std::make_unique<uint8_t[]>(bytes);  // the null device reads zeros
    }
    return {dev.backBufferCopy.get(), dev.desc.width * 4};
}

// There is nothing to release, because the copy stays allocated for the next lock.
void unlockBackBuffer() {}

void readBackBuffer(PixelOrder order, uint8_t* out) {
    if (!dev.created) return;
    if (useGl()) {
        detail::gl::readBackBuffer(order, out);
        return;
    }
    const size_t bytes = static_cast<size_t>(dev.desc.width) * static_cast<size_t>(dev.desc.height);
    // The enum values equal bytes per pixel, so 800 x 600 in Rgb zeroes 1,440,000 bytes.
    std::memset(out, 0, bytes * static_cast<size_t>(order));
}

// On the null back end, nothing is queued, so there is nothing to wait for.
void finish() {
    if (dev.created && useGl()) detail::gl::finish();
}

void setCallLog(Call* buffer, int capacity) {
    dev.log = buffer;
    // A null buffer sets capacity 0, which makes logCall return at once; every call restarts the
    // count at 0.
    dev.logCapacity = buffer ? capacity : 0;
    dev.logSize = 0;
}

int callLogSize() { return dev.logSize; }
uint32_t frameCount() { return dev.frames; }

// The counters are also reset by createDevice but not by present, so the caller chooses where one
// frame's figures end.
void resetFrameCounters() { dev.counters = FrameCounters{}; }
const FrameCounters& frameCounters() { return dev.counters; }

}  // namespace gfx
