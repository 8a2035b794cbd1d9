#include "app/startup_progress.h"

#include <chrono>

#include "platform/gfx.h"
#include "render/device.h"
#include "texgen/texture_stage.h"

namespace {

using Clock = std::chrono::steady_clock;
// The bar appears once the stage has run this long, and is drawn again no sooner than this after
// it last was: each drawing presents a whole frame, which on a large display takes milliseconds
// the stage would otherwise have.
constexpr auto FIRST_BAR = std::chrono::milliseconds(500);
constexpr auto BAR_INTERVAL = std::chrono::milliseconds(100);
Clock::time_point nextBar;

struct BarVertex {
    float x, y, z, nx, ny, nz;
    uint32_t colour;
    float u, v;
};

// A rectangle in device coordinates at the look-at depth: x across (-4..4 spans the screen), z down.
void addRect(BarVertex* v, float x0, float x1, float z0, float z1, uint32_t colour) {
    const BarVertex a{x0, 0, z0, 0, 0, 0, colour, 0, 0}, b{x1, 0, z0, 0, 0, 0, colour, 0, 0};
    const BarVertex c{x0, 0, z1, 0, 0, 0, colour, 0, 0}, d{x1, 0, z1, 0, 0, 0, colour, 0, 0};
    v[0] = a, v[1] = b, v[2] = c, v[3] = b, v[4] = d, v[5] = c;
}

// The states the bar needs; saved and put back so the show starts from the device as it was.
const uint32_t RENDER_STATES[] = {gfx::RS_LIGHTING, gfx::RS_ZENABLE, gfx::RS_ZWRITEENABLE, gfx::RS_CULLMODE,
                                  gfx::RS_ALPHABLENDENABLE, gfx::RS_FOGENABLE, gfx::RS_ALPHATESTENABLE};
const uint32_t STAGE_STATES[] = {gfx::TSS_COLOROP, gfx::TSS_COLORARG1, gfx::TSS_COLORARG2, gfx::TSS_ALPHAOP,
                                 gfx::TSS_ALPHAARG1, gfx::TSS_ALPHAARG2};

void drawBar(float fraction) {
    uint32_t savedRender[sizeof RENDER_STATES / sizeof RENDER_STATES[0]];
    uint32_t savedStage[sizeof STAGE_STATES / sizeof STAGE_STATES[0]];
    for (size_t i = 0; i < sizeof RENDER_STATES / sizeof RENDER_STATES[0]; ++i) savedRender[i] = gfx::renderState(RENDER_STATES[i]);
    for (size_t i = 0; i < sizeof STAGE_STATES / sizeof STAGE_STATES[0]; ++i) savedStage[i] = gfx::textureStageState(0, STAGE_STATES[i]);

    gfx::setRenderState(gfx::RS_LIGHTING, 0);
    gfx::setRenderState(gfx::RS_ZENABLE, 0);
    gfx::setRenderState(gfx::RS_ZWRITEENABLE, 0);
    gfx::setRenderState(gfx::RS_CULLMODE, gfx::CULL_NONE);
    gfx::setRenderState(gfx::RS_ALPHABLENDENABLE, 0);
    gfx::setRenderState(gfx::RS_FOGENABLE, 0);
    gfx::setRenderState(gfx::RS_ALPHATESTENABLE, 0);
    gfx::setTextureStageState(0, gfx::TSS_COLOROP, gfx::TOP_SELECTARG2);
    gfx::setTextureStageState(0, gfx::TSS_COLORARG2, gfx::TA_DIFFUSE);
    gfx::setTextureStageState(0, gfx::TSS_ALPHAOP, gfx::TOP_SELECTARG2);
    gfx::setTextureStageState(0, gfx::TSS_ALPHAARG2, gfx::TA_DIFFUSE);
    setIdentityWorld();
    gfx::setTransform(gfx::TS_VIEW, VIEW_MATRIX);
    setPerspective();
    gfx::Viewport viewport;
    viewport.width = static_cast<uint32_t>(gfx::backBufferWidth());
    viewport.height = static_cast<uint32_t>(gfx::backBufferHeight());
    gfx::setViewport(viewport);

    gfx::clear(gfx::CLEAR_TARGET | gfx::CLEAR_ZBUFFER, 0xFF101014, 1.0f, 0);
    gfx::beginScene();
    BarVertex v[18];
    addRect(v, -2.06f, 2.06f, -0.14f, 0.14f, 0xFF606068);                           // frame
    addRect(v + 6, -2.0f, 2.0f, -0.08f, 0.08f, 0xFF202024);                         // track
    addRect(v + 12, -2.0f, -2.0f + 4.0f * fraction, -0.08f, 0.08f, 0xFFE0B060);    // progress
    gfx::drawPrimitiveUp(gfx::PT_TRIANGLELIST, 6, v, sizeof(BarVertex));
    gfx::endScene();
    gfx::present();

    for (size_t i = 0; i < sizeof RENDER_STATES / sizeof RENDER_STATES[0]; ++i) gfx::setRenderState(RENDER_STATES[i], savedRender[i]);
    for (size_t i = 0; i < sizeof STAGE_STATES / sizeof STAGE_STATES[0]; ++i) gfx::setTextureStageState(0, STAGE_STATES[i], savedStage[i]);
}

}  // namespace

void beginStartupProgress() {
    nextBar = Clock::now() + FIRST_BAR;
    texProgressHook = startupProgress;
}

void endStartupProgress() { texProgressHook = nullptr; }

void startupProgress(uint32_t done, uint32_t total) {
    if (device.offscreen || total == 0) return;
    const Clock::time_point now = Clock::now();
    if (now < nextBar) return;
    nextBar = now + BAR_INTERVAL;
    drawBar(static_cast<float>(done) / static_cast<float>(total));
}
