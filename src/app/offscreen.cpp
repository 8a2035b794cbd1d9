/*
 * Runs the show without a window on a virtual clock: startOffscreen creates a headless device and
 * starts content at time 0, advanceToFrame or runDirectorToFrame step that clock frame by frame
 * from one shared frame counter, and the read functions copy the back buffer out. The counter only
 * rises, so asking for a frame already passed runs nothing; a stretch is rendered by asking for
 * rising targets.
 */
#include "app/offscreen.h"

#include <cstdio>

#include "app/show_start.h"
#include "app/shell.h"
#include "platform/gfx.h"
#include "platform/interrupt.h"
#include "platform/os.h"
#include "scene/camera.h"
#include "render/device.h"
#include "render/frame.h"
#include "scene/scene_tables.h"
#include "sequence/director.h"
#include "texgen/texture_stage.h"

namespace {

// Frames drawn in full before the requested one, so that frame grabs have fed back as they would
// have in playback; earlier frames only run the director.
constexpr uint32_t WARM_UP_FRAMES = 30;

// The next frame either stepping function will run; startOnVirtualClock sets it back to 0.
uint32_t nextFrame = 0;

}  // namespace

// A negative value means no end was given: -1 gives the whole show's length in seconds.
double stretchEndSeconds(double toSeconds) { return toSeconds < 0 ? SHOW_LENGTH_MS / 1000.0 : toSeconds; }

bool startOffscreenDevice(int width, int height, gfx::Backend backend, std::string& error) {
    os::init(os::Video::Offscreen);
    setCamera(INITIAL_CAMERA);
    allocateWorkBlocks();
    useDisplaySettings(DisplaySettings{width, height, 1});
    chooseDeviceBackend(backend, true);
    if (initDevice(0, shell.displaySettings)) return true;
    error = std::string("cannot create the offscreen device: ") + gfx::lastError();
    return false;
}

bool startOffscreen(int width, int height, gfx::Backend backend, std::string& error) {
    if (!startOffscreenDevice(width, height, backend, error)) return false;
    startOnVirtualClock();
    return true;
}

void startOnVirtualClock() {
    os::setVirtualClock(true, 0);
    generateContentAndStartClock();
    nextFrame = 0;
}

void runDirectorToFrame(uint32_t target, int fps) {
    for (; nextFrame <= target; ++nextFrame) {
        // Each frame adds its own tick from frameTickMs, so after frame k the clock stands at
        // frame k's show time.
        os::advanceVirtualClock(frameTickMs(nextFrame, fps));
        if (director.directorEnabled == 1) directorUpdate();
    }
}

bool advanceToFrame(uint32_t target, int fps) {
    for (; nextFrame <= target; ++nextFrame) {
        if (os::interruptSignal()) return false;
        os::advanceVirtualClock(frameTickMs(nextFrame, fps));
        // With target 100, frames 70 to 100 are drawn and frames 0 to 69 only run the director;
        // with a target of 30 or less every frame is drawn.
        if (nextFrame + WARM_UP_FRAMES >= target) {
            renderFrame();
            // A large frame takes the driver a second or more.
            gfx::finish();
        } else if (director.directorEnabled == 1) {
            directorUpdate();
        }
    }
    // An interrupt during the last drawn frame is still reported, so the caller does not read back
    // a frame it was asked to drop.
    return !os::interruptSignal();
}

size_t frameBytes(gfx::PixelOrder order) {
    return static_cast<size_t>(gfx::backBufferWidth()) * static_cast<size_t>(gfx::backBufferHeight()) *
           static_cast<size_t>(order);
}

std::vector<uint8_t> readFrameRgba() {
    std::vector<uint8_t> rgba(frameBytes(gfx::PixelOrder::Rgba));
    gfx::readBackBuffer(gfx::PixelOrder::Rgba, rgba.data());
    // Every fourth byte from index 3 is alpha.
    for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
    return rgba;
}

std::vector<uint8_t> readFrameRgb() {
    std::vector<uint8_t> rgb(frameBytes(gfx::PixelOrder::Rgb));
    gfx::readBackBuffer(gfx::PixelOrder::Rgb, rgb.data());
    return rgb;
}

void readFrameRgb(uint8_t* out) { gfx::readBackBuffer(gfx::PixelOrder::Rgb, out); }

int interruptedRun(const std::string& outcome) {
    std::fprintf(stderr, "vortelle: interrupted; %s\n", outcome.c_str());
    releaseDevice();
    // The exit code comes from the signal that was caught.
    return os::interruptExitCode(os::interruptSignal());
}

bool startOffscreenPictures(int width, int height) {
    std::string error;
    if (startOffscreen(width, height, gfx::Backend::GL, error)) return true;
    std::fprintf(stderr, "vortelle: %s\n", error.c_str());
    return false;
}

