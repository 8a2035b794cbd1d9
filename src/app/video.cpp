#include "app/video.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "app/offscreen.h"
#include "app/shell.h"
#include "platform/process.h"
#include "render/device.h"

namespace {

std::vector<std::string> encoderArguments(const std::string& out, const std::string& soundtrack, int fps, int width,
                                          int height, double audioStart) {
    char start[32];
    std::snprintf(start, sizeof start, "%.3f", audioStart);
    return {"ffmpeg", "-hide_banner", "-loglevel", "error", "-y",
            "-f", "rawvideo", "-pix_fmt", "rgba", "-s", std::to_string(width) + "x" + std::to_string(height),
            "-r", std::to_string(fps), "-i", "-",
            "-ss", start, "-i", soundtrack,
            "-map", "0:v", "-map", "1:a",
            "-c:v", "libx264", "-preset", "veryfast", "-crf", "20", "-pix_fmt", "yuv420p",
            "-c:a", "aac", "-b:a", "192k", "-shortest", out};
}

void reportProgress(uint32_t done, uint32_t total, std::chrono::steady_clock::time_point start) {
    const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double rate = elapsed > 0 ? done / elapsed : 0;
    const double left = rate > 0 ? (total - done) / rate : 0;
    std::fprintf(stderr, "\rvideo: frame %u of %u (%3.0f%%), %.1f frames/s, %.0f s left   ", done, total,
                 100.0 * done / total, rate, left);
}

}  // namespace

int renderVideo(const std::string& out, int fps, int width, int height, const char* executablePath,
                double fromSeconds, double toSeconds) {
    if (!findOnPath("ffmpeg")) {
        std::fprintf(stderr, "vortelle: --video needs ffmpeg, which is not installed (apt-get install ffmpeg)\n");
        return 1;
    }
    const std::string soundtrack = findSoundtrack(executablePath);
    if (!soundtrackExists(soundtrack)) {
        std::fprintf(stderr, "vortelle: --video needs the soundtrack vortelle.ogg (looked in the current directory "
                             "and beside the program); build it first\n");
        return 1;
    }
    if (!startOffscreenPictures(width, height)) return 1;
    ChildProcess encoder;
    std::string error;
    // Frame k shows show time k / fps: the first frame at or after `from`, up to the last before `to`.
    const uint32_t first = static_cast<uint32_t>(std::ceil(fromSeconds * fps - 1e-9));
    const double end = toSeconds < 0 ? SHOW_LENGTH_MS / 1000.0 : toSeconds;
    const uint32_t last = static_cast<uint32_t>(std::ceil(end * fps - 1e-9));  // exclusive
    const double audioStart = static_cast<double>(first) / fps;
    if (!spawnWithInputPipe(encoderArguments(out, soundtrack, fps, width, height, audioStart), encoder, error)) {
        std::fprintf(stderr, "vortelle: %s\n", error.c_str());
        return 1;
    }
    const uint32_t total = last > first ? last - first : 1;
    const auto start = std::chrono::steady_clock::now();
    bool ok = true;
    for (uint32_t k = 0; k < total && ok; ++k) {
        advanceToFrame(first + k, fps);
        const std::vector<uint8_t> rgba = readFrameRgba();
        ok = writeToChild(encoder, rgba.data(), rgba.size());
        if (k % 30 == 0 || k + 1 == total) reportProgress(k + 1, total, start);
    }
    std::fprintf(stderr, "\n");
    const int rc = finishChild(encoder);
    releaseDevice();
    if (!ok || rc != 0) {
        std::fprintf(stderr, "vortelle: ffmpeg failed (exit code %d) writing %s\n", rc, out.c_str());
        return 1;
    }
    std::fprintf(stderr, "video: wrote %s\n", out.c_str());
    return 0;
}
