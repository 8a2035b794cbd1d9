/*
 * Renders one frame: it times the whole frame, runs the director, draws each view listed by the
 * current scene's objects, optionally samples the back buffer into the capture image, presents,
 * and records the frame's figures in a ring buffer. FrameState is shared: it holds the view list,
 * the capture slot and flag, the mesh time that addMeshTime adds to during the frame, and the
 * figures ring. renderSceneCapture nests a full frame with capture switched on; initDevice
 * installs it as the hook the texture stage calls. A capture frame counts like any other, both in
 * framesRendered and in the figures.
 */
#include "render/frame.h"

#include <chrono>
#include <cstring>

#include "mesh/modifiers.h"
#include "platform/gfx.h"
#include "platform/os.h"
#include "render/device.h"
#include "render/inspect_view.h"
#include "render/objects.h"
#include "scene/camera.h"
#include "scene/scene_tables.h"
#include "scene/texture_slots.h"
#include "sequence/director.h"
#include "texgen/texture_stage.h"

FrameState frame;

void resetFrameState() {
    frame = FrameState{};
    resetModifierClock();
}

void resetFrameShowState() {
    // A show reset keeps the count of frames rendered across the reset, and clears everything
    // else.
    const uint32_t frames = frame.framesRendered;
    resetFrameState();
    frame.framesRendered = frames;
}

void addMeshTime(int64_t ns) { frame.meshNs += ns; }

namespace {

// The view list keeps its entries between frames: a view whose preset is out of range keeps the
// preset of the same list position from an earlier frame.
void buildViewList() {
    frame.viewCount = 0;
    const int base = objectIndex(scene.currentScene, 0);
    for (int slot = 0; slot < MAX_OBJECTS; ++slot) {
        const ObjectRecord& o = scene.objects[base + slot];
        // Only view objects whose scene number is in range are listed; an out-of-range preset does
        // not drop the view.
        if (o.shape != SHAPE_VIEW || o.posX < 0 || o.posX >= SCENE_COUNT) continue;
        ViewEntry& entry = frame.viewList[frame.viewCount];
        entry.scene = o.posX;
        if (o.posY >= 0 && o.posY < CAMERA_PRESET_COUNT) entry.preset = o.posY;
        ++frame.viewCount;
    }
}

void drawView(int index, uint8_t rememberedScene) {
    // With no views, the scene that was current before the views is drawn once, through the
    // current camera.
    selectScene(frame.viewCount == 0 ? rememberedScene : static_cast<uint8_t>(frame.viewList[index].scene & 0xFF));
    // The camera is saved in VIEW_SAVE_PRESET and restored at the end, so one view's preset never
    // leaks into the next view or the next frame.
    setCameraPreset(VIEW_SAVE_PRESET, camera.cameraState);
    if (frame.viewCount != 0) useCameraPreset(frame.viewList[index].preset);
    applyInspectCamera();
    computeCameraBasis();
    setupLights();
    drawObjects();
    drawInspectHighlight();
    useCameraPreset(VIEW_SAVE_PRESET);
}

}  // namespace

// Samples the back buffer to side x side pixels, nearest to the upper left, stored bottom row
// first as the texture generator expects it.
void captureFrame() {
    const int side = textureSlots[frame.captureSlot & 0xFF].captureSide;
    // A capture that would not fit the capture image is skipped, leaving its earlier contents.
    if (side <= 0 || static_cast<uint32_t>(side) * static_cast<uint32_t>(side) * 4u > CAPTURE_IMAGE_BYTES) return;
    const int width = gfx::backBufferWidth(), height = gfx::backBufferHeight();
    // The steps are in 1/256 pixels: with a width of 800 and a side of 256, stepX is 800, so
    // output column 255 reads source x = 255 * 800 / 256 = 796.
    const int stepX = (width * 256) / side;
    const int stepY = (height * 256) / side;
    const gfx::LockedRect rect = gfx::lockBackBuffer();
    if (!rect.bits) return;
    auto* out = reinterpret_cast<uint32_t*>(texMemory.captureImage);
    for (int r = 0; r < side; ++r) {
        const uint8_t* row = rect.bits + static_cast<size_t>((r * stepY) / 256) * static_cast<size_t>(rect.pitch);
        for (int k = 0; k < side; ++k) {
            uint32_t pixel;
            std::memcpy(&pixel, row + static_cast<size_t>((k * stepX) / 256) * 4, 4);
            // Source row 0 lands in the last output row, hence bottom row first.
            out[(side - 1 - r) * side + k] = pixel;
        }
    }
    gfx::unlockBackBuffer();
}

int64_t frameClockNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

namespace {

double msOf(int64_t ns) { return static_cast<double>(ns) * 1e-6; }

// Closes the frame's figures: drawing is what the director and the mesh builds leave of the total.
void recordFigures(int64_t startNs, int64_t directorNs) {
    const int64_t totalNs = frameClockNs() - startNs;
    FrameFigures& f = frame.figures[frame.figureNext];
    f.frameNumber = frame.framesRendered;
    f.showTime = director.showTime;
    f.totalMs = msOf(totalNs);
    f.directorMs = msOf(directorNs);
    f.meshMs = msOf(frame.meshNs);
    // Whatever is neither director nor mesh time counts as drawing, including the capture and the
    // present.
    f.drawMs = msOf(totalNs - directorNs - frame.meshNs);
    const gfx::FrameCounters& counted = gfx::frameCounters();
    f.vertices = counted.vertices;
    f.triangles = counted.triangles;
    f.drawCalls = counted.drawCalls;
    // figureNext is the slot the next frame writes; once the ring is full, that slot holds the
    // oldest figures, which are overwritten.
    frame.figureNext = (frame.figureNext + 1) % FRAME_FIGURE_FRAMES;
    if (frame.figureCount < FRAME_FIGURE_FRAMES) ++frame.figureCount;
}

}  // namespace

// With no figures yet the index is -1, and frameFiguresAt answers with its all-zero record.
const FrameFigures& lastFrameFigures() { return frameFiguresAt(frame.figureCount - 1); }

int frameFigureCount() { return frame.figureCount; }

const FrameFigures& frameFiguresAt(int index) {
    static const FrameFigures none{};
    if (index < 0 || index >= frame.figureCount) return none;
    // Adding the ring size keeps the value non-negative: in a ring of 4 holding 3 entries with
    // figureNext 1, oldest is 1 - 3 + 4 = 2, and index 2 maps to slot 0.
    const int oldest = frame.figureNext - frame.figureCount + FRAME_FIGURE_FRAMES;
    return frame.figures[(oldest + index) % FRAME_FIGURE_FRAMES];
}

void renderFrame() {
    const int64_t startNs = frameClockNs();
    gfx::resetFrameCounters();
    frame.meshNs = 0;
    gfx::Viewport viewport;
    viewport.width = static_cast<uint32_t>(gfx::backBufferWidth());
    viewport.height = static_cast<uint32_t>(gfx::backBufferHeight());
    gfx::setViewport(viewport);
    const int64_t directorStartNs = frameClockNs();
    // The director runs only when directorEnabled is exactly 1; when it does not run, its time is
    // close to zero.
    if (director.directorEnabled == 1) directorUpdate();
    const int64_t directorNs = frameClockNs() - directorStartNs;
    gfx::setRenderState(gfx::RS_FOGENABLE, 0);
    buildViewList();
    setModifierPhase(static_cast<double>(os::tickCount()), director.animStartTick);
    setPerspective();
    gfx::setRenderState(gfx::RS_FILLMODE, inspectView.wireframe ? gfx::FILL_WIREFRAME : gfx::FILL_SOLID);
    gfx::setRenderState(gfx::RS_ZENABLE, gfx::ZB_TRUE);
    gfx::setRenderState(gfx::RS_ZWRITEENABLE, 1);
    // Depth 8.0 as the show always cleared with; the device clamps it to the far plane.
    gfx::clear(gfx::CLEAR_ZBUFFER, 0, 8.0f, 0);
    // The colour clear goes in a separate call from the depth clear.
    gfx::clear(gfx::CLEAR_TARGET, 0x00787878, 8.0f, 0);
    gfx::setRenderState(gfx::RS_SHADEMODE, gfx::SHADE_GOURAUD);
    gfx::beginScene();
    for (uint32_t sampler = 0; sampler < 3; ++sampler) {
        gfx::setSamplerState(sampler, gfx::SAMP_MAGFILTER, gfx::TEXF_LINEAR);
        gfx::setSamplerState(sampler, gfx::SAMP_MINFILTER, gfx::TEXF_LINEAR);
    }
    const uint8_t remembered = scene.currentScene;
    // The condition lets the loop run once when there are no views; otherwise it draws each listed
    // view in turn.
    for (int i = 0; i < frame.viewCount || (i == 0 && frame.viewCount == 0); ++i) drawView(i, remembered);
    // Views change the current scene; the scene that was current before them is put back for the
    // rest of the program.
    selectScene(remembered);
    gfx::endScene();
    // Sampling happens after endScene and before present, so the back buffer holds the finished
    // picture without the overlay, which present draws.
    if (frame.captureActive == 1) captureFrame();
    gfx::present();
    recordFigures(startNs, directorNs);
    ++frame.framesRendered;
}

void renderSceneCapture(uint8_t slot) {
    // The slot chooses whose captureSide sizes the sample in captureFrame.
    frame.captureSlot = slot;
    frame.captureActive = 1;
    renderFrame();
    // Cleared after the nested frame, so ordinary frames never capture.
    frame.captureActive = 0;
}
