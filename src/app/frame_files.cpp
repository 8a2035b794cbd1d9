// The offscreen renders that write PNG files: one frame, or every frame of a stretch.
#include "app/frame_files.h"

#include <cstdio>
#include <filesystem>

#include "app/frame_writer.h"
#include "app/offscreen.h"
#include "app/progress_line.h"
#include "platform/file_write.h"
#include "platform/interrupt.h"
#include "render/device.h"
#include "sequence/frame_grid.h"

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
