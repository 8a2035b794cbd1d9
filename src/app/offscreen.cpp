#include "app/offscreen.h"

#include <cstdio>
#include <filesystem>

#include "app/frame_writer.h"
#include "app/progress_line.h"
#include "app/show_start.h"
#include "app/shell.h"
#include "platform/gfx.h"
#include "platform/file_write.h"
#include "platform/image_write.h"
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

uint32_t nextFrame = 0;

}  // namespace

double stretchEndSeconds(double toSeconds) { return toSeconds < 0 ? SHOW_LENGTH_MS / 1000.0 : toSeconds; }

bool startOffscreenDevice(int width, int height, gfx::Backend backend, std::string& error) {
    os::init(os::Video::Offscreen);
    camera.cameraState = INITIAL_CAMERA;
    allocateWorkBlocks();
    shell.displaySettings = DisplaySettings{width, height, 1};
    device.backend = backend;
    device.offscreen = true;
    if (initDevice(0, shell.displaySettings)) return true;
    error = std::string("cannot create the offscreen device: ") + gfx::lastError();
    return false;
}

bool startOffscreen(int width, int height, gfx::Backend backend, std::string& error) {
    if (!startOffscreenDevice(width, height, backend, error)) return false;
    os::setVirtualClock(true, 0);
    generateContentAndStartClock();
    nextFrame = 0;
    return true;
}

void runDirectorToFrame(uint32_t target, int fps) {
    for (; nextFrame <= target; ++nextFrame) {
        os::advanceVirtualClock(frameTickMs(nextFrame, fps));
        if (director.directorEnabled == 1) directorUpdate();
    }
}

bool advanceToFrame(uint32_t target, int fps) {
    for (; nextFrame <= target; ++nextFrame) {
        if (os::interruptSignal()) return false;
        os::advanceVirtualClock(frameTickMs(nextFrame, fps));
        if (nextFrame + WARM_UP_FRAMES >= target) {
            renderFrame();
            // A large frame takes the driver a second or more.
            gfx::finish();
        } else if (director.directorEnabled == 1) {
            directorUpdate();
        }
    }
    return !os::interruptSignal();
}

size_t frameBytes(gfx::PixelOrder order) {
    return static_cast<size_t>(gfx::backBufferWidth()) * static_cast<size_t>(gfx::backBufferHeight()) *
           static_cast<size_t>(order);
}

std::vector<uint8_t> readFrameRgba() {
    std::vector<uint8_t> rgba(frameBytes(gfx::PixelOrder::Rgba));
    gfx::readBackBuffer(gfx::PixelOrder::Rgba, rgba.data());
    for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
    return rgba;
}

std::vector<uint8_t> readFrameRgb() {
    std::vector<uint8_t> rgb(frameBytes(gfx::PixelOrder::Rgb));
    gfx::readBackBuffer(gfx::PixelOrder::Rgb, rgb.data());
    return rgb;
}

void readFrameRgb(uint8_t* out) { gfx::readBackBuffer(gfx::PixelOrder::Rgb, out); }

bool writePng(const std::string& path, const std::vector<uint8_t>& pixels, PngPixels layout, int width, int height) {
    // Encoding a large frame takes a while: an interrupt during it is honoured before the write.
    if (os::interruptSignal()) return false;
    std::vector<uint8_t> png;
    std::string error = "cannot encode " + path + " as PNG";
    if (encodePng(pixels.data(), layout, width, height, png)) {
        if (os::interruptSignal()) return false;
        if (writeWholeFile(path, png.data(), png.size(), error)) return true;
        if (os::interruptSignal()) return false;
    }
    std::fprintf(stderr, "vortelle: %s\n", error.c_str());
    return false;
}

int interruptedRun(const std::string& outcome) {
    std::fprintf(stderr, "vortelle: interrupted; %s\n", outcome.c_str());
    releaseDevice();
    return os::interruptExitCode(os::interruptSignal());
}

bool startOffscreenPictures(int width, int height) {
    std::string error;
    if (startOffscreen(width, height, gfx::Backend::GL, error)) return true;
    std::fprintf(stderr, "vortelle: %s\n", error.c_str());
    return false;
}

// Every long step of a frame at a large size (the texture stage, the frames, the read-back, the
// encoding, a write to a pipe nobody reads) is followed by a look for an interrupt.
int renderOneFrame(const std::string& out, double seconds, int fps, int width, int height) {
    if (!startOffscreenPictures(width, height)) return 1;
    const bool ok = advanceToFrame(frameAtSeconds(seconds, fps), fps) && writePng(out, readFrameRgb(), PngPixels::Rgb, width, height);
    if (!ok && os::interruptSignal()) return interruptedRun(out + " is not written");
    releaseDevice();
    return ok ? 0 : 1;
}

int renderFrameRange(const std::string& dir, double from, double to, int fps, int width, int height) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        std::fprintf(stderr, "vortelle: cannot create %s: %s\n", dir.c_str(), ec.message().c_str());
        return 1;
    }
    if (!startOffscreenPictures(width, height)) return 1;
    const uint32_t first = frameAtSeconds(from, fps), last = frameAtSeconds(stretchEndSeconds(to), fps);
    ProgressLine progress = beginProgressLine(last >= first ? last - first + 1 : 1);
    FrameWriter writer(width, height);
    for (uint32_t k = first; k <= last; ++k) {
        if (!advanceToFrame(k, fps)) break;
        uint8_t* pixels = writer.nextBuffer();
        if (!pixels) break;
        readFrameRgb(pixels);
        char name[32];
        std::snprintf(name, sizeof name, "/frame%06u.png", k);
        writer.submit(dir + name);
        reportProgress(progress, k - first + 1, "rendered frame %u of %u-%u", k, first, last);
    }
    const bool ok = writer.finish();
    endProgressLine(progress);
    if (ok) {
        releaseDevice();
        return 0;
    }
    const uint32_t written = writer.written();
    if (!os::interruptSignal()) {
        std::fprintf(stderr, "vortelle: %s\n", writer.error().c_str());
        releaseDevice();
        return 1;
    }
    if (written == 0) return interruptedRun("no frame is written in " + dir);
    return interruptedRun("frames " + std::to_string(first) + " to " + std::to_string(first + written - 1) + " are in " +
                          dir);
}
