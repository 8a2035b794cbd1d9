#include "render/frame.h"

#include "app/shell.h"
#include "platform/gfx.h"
#include "render/device.h"
#include "sequence/director.h"

FrameState frame;

void resetFrameState() { frame = FrameState{}; }

void renderFrame() {
    gfx::Viewport viewport;
    viewport.width = static_cast<uint32_t>(shell.displaySettings.width);
    viewport.height = static_cast<uint32_t>(shell.displaySettings.height);
    gfx::setViewport(viewport);
    if (director.directorEnabled == 1) directorUpdate();
    gfx::setRenderState(gfx::RS_FOGENABLE, 0);
    setPerspective();
    gfx::setRenderState(gfx::RS_FILLMODE, gfx::FILL_SOLID);
    gfx::setRenderState(gfx::RS_ZENABLE, gfx::ZB_TRUE);
    gfx::setRenderState(gfx::RS_ZWRITEENABLE, 1);
    // Depth 8.0 as the show always cleared with; the device clamps it to the far plane.
    gfx::clear(gfx::CLEAR_ZBUFFER, 0, 8.0f, 0);
    gfx::clear(gfx::CLEAR_TARGET, 0x00787878, 8.0f, 0);
    gfx::setRenderState(gfx::RS_SHADEMODE, gfx::SHADE_GOURAUD);
    gfx::beginScene();
    gfx::endScene();
    gfx::present();
    ++frame.framesRendered;
}
