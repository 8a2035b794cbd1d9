#include "app/offscreen.h"

#include <cstdio>
#include <filesystem>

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

std::vector<uint8_t> readFrameRgba() {
    const int w = gfx::backBufferWidth(), h = gfx::backBufferHeight();
    std::vector<uint8_t> rgba(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    const gfx::LockedRect rect = gfx::lockBackBuffer();
    for (int y = 0; y < h; ++y) {
        const uint8_t* src = rect.bits + static_cast<size_t>(y) * static_cast<size_t>(rect.pitch);
        uint8_t* dst = rgba.data() + static_cast<size_t>(y) * static_cast<size_t>(w) * 4;
        for (int x = 0; x < w; ++x, src += 4, dst += 4) {
            dst[0] = src[2];
            dst[1] = src[1];
            dst[2] = src[0];
            dst[3] = 255;
        }
    }
    gfx::unlockBackBuffer();
    return rgba;
}

bool writePng(const std::string& path, const std::vector<uint8_t>& rgba, int width, int height) {
    // Encoding a large frame takes seconds: an interrupt during it is honoured before the write.
    if (os::interruptSignal()) return false;
    std::vector<uint8_t> png;
    std::string error = "cannot encode " + path + " as PNG";
    if (encodePngRgba(rgba.data(), width, height, png)) {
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
    const bool ok = advanceToFrame(frameAtSeconds(seconds, fps), fps) && writePng(out, readFrameRgba(), width, height);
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
    for (uint32_t k = first; k <= last; ++k) {
        char name[32];
        std::snprintf(name, sizeof name, "/frame%06u.png", k);
        if (!advanceToFrame(k, fps) || !writePng(dir + name, readFrameRgba(), width, height)) {
            if (!os::interruptSignal()) {
                releaseDevice();
                return 1;
            }
            endProgressLine(progress);
            if (k == first) return interruptedRun("no frame is written in " + dir);
            return interruptedRun("frames " + std::to_string(first) + " to " + std::to_string(k - 1) + " are in " + dir);
        }
        reportProgress(progress, k - first + 1, "rendered frame %u of %u-%u", k, first, last);
    }
    endProgressLine(progress);
    releaseDevice();
    return 0;
}
