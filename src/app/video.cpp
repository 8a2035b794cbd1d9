#include "app/video.h"

#include <strings.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/offscreen.h"
#include "app/progress_line.h"
#include "platform/audio_peaks.h"
#include "platform/file_write.h"
#include "platform/gfx.h"
#include "platform/interrupt.h"
#include "platform/process.h"
#include "render/device.h"

namespace {

// The containers that hold H.264 with AAC, by extension. The container is always named to ffmpeg,
// so the temporary name needs no extension and a name like x.png cannot pick an image writer.
struct VideoContainer {
    const char* extension;
    const char* format;
};
constexpr VideoContainer CONTAINERS[] = {{".mp4", "mp4"}, {".m4v", "mp4"}, {".mov", "mov"}, {".mkv", "matroska"}};

// "file:" makes ffmpeg take any name as a plain file: not "-y.mp4" as an option, not
// "clip:1.mp4" as a protocol.
std::string plainFile(const std::string& path) { return "file:" + path; }

// The sound is padded with silence without end (apad) and the output cut at the video's length, so a
// soundtrack that ends before the stretch, or before it begins, gives a silent rest instead of
// ending the video where the sound ends.
std::vector<std::string> encoderArguments(const std::string& out, const char* format, const std::string& soundtrack,
                                          int fps, int width, int height, double audioStart, uint32_t frames) {
    char start[32], length[32];
    std::snprintf(start, sizeof start, "%.3f", audioStart);
    std::snprintf(length, sizeof length, "%.6f", static_cast<double>(frames) / fps);
    return {"ffmpeg", "-hide_banner", "-loglevel", "error", "-y",
            "-f", "rawvideo", "-pix_fmt", "rgba", "-s", std::to_string(width) + "x" + std::to_string(height),
            "-r", std::to_string(fps), "-i", "-",
            "-ss", start, "-i", plainFile(soundtrack),
            "-map", "0:v", "-map", "1:a", "-af", "apad",
            "-c:v", "libx264", "-preset", "veryfast", "-crf", "20", "-pix_fmt", "yuv420p",
            "-c:a", "aac", "-b:a", "192k", "-t", length, "-f", format, plainFile(out)};
}

void reportFrames(ProgressLine& progress, uint32_t done, uint32_t total, std::chrono::steady_clock::time_point start) {
    const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double rate = elapsed > 0 ? done / elapsed : 0;
    const double left = rate > 0 ? (total - done) / rate : 0;
    reportProgress(progress, done, "video: frame %u of %u (%3.0f%%), %.1f frames/s, %.0f s left", done, total,
                   100.0 * done / total, rate, left);
}

}  // namespace

const char* videoContainerFor(const std::string& out) {
    for (const VideoContainer& c : CONTAINERS) {
        const size_t n = std::strlen(c.extension);
        if (out.size() > n && strcasecmp(out.c_str() + out.size() - n, c.extension) == 0) return c.format;
    }
    return nullptr;
}

const char* videoExtensionList() { return ".mp4, .m4v, .mov or .mkv"; }

namespace {

enum class Outcome { Done, Interrupted, EncoderStopped };

// The frame goes to ffmpeg as the driver reads it: yuv420p has no alpha, so the alpha the drawing
// left is ignored and needs no pass over the pixels.
Outcome feedFrame(ChildProcess& encoder, uint32_t frame, int fps, std::vector<uint8_t>& rgba) {
    if (!advanceToFrame(frame, fps)) return Outcome::Interrupted;
    gfx::readBackBuffer(gfx::PixelOrder::Rgba, rgba.data());
    if (writeToChild(encoder, rgba.data(), rgba.size())) return Outcome::Done;
    return os::interruptSignal() ? Outcome::Interrupted : Outcome::EncoderStopped;
}

// Feeds frames [first, first + total) to the encoder until done, interrupted, or the encoder stops
// reading.
Outcome feedFrames(ChildProcess& encoder, uint32_t first, uint32_t total, int fps, uint32_t& written) {
    const auto start = std::chrono::steady_clock::now();
    ProgressLine progress = beginProgressLine(total);
    std::vector<uint8_t> rgba(static_cast<size_t>(gfx::backBufferWidth()) * static_cast<size_t>(gfx::backBufferHeight()) * 4);
    for (written = 0; written < total; ++written) {
        const Outcome outcome = feedFrame(encoder, first + written, fps, rgba);
        if (outcome != Outcome::Done) {
            endProgressLine(progress);
            return outcome;
        }
        if (written % 30 == 0 || written + 1 == total) reportFrames(progress, written + 1, total, start);
    }
    endProgressLine(progress);
    return Outcome::Done;
}

}  // namespace

int renderVideo(const std::string& out, int fps, int width, int height, const SoundtrackSource& source,
                double fromSeconds, double toSeconds) {
    const char* format = videoContainerFor(out);
    if (!format) {
        std::fprintf(stderr, "vortelle: --video: %s does not name a video file; end it in %s\n", out.c_str(),
                     videoExtensionList());
        return 2;
    }
    if (!findOnPath("ffmpeg")) {
        std::fprintf(stderr, "vortelle: --video needs ffmpeg, which is not installed (apt-get install ffmpeg)\n");
        return 1;
    }
    const std::string soundtrack = findSoundtrack(source);
    if (soundtrack.empty()) {
        std::fprintf(stderr, "vortelle: --video needs a soundtrack: %s; build it first, or give one with "
                             "--soundtrack FILE\n", soundtrackNotFound(source).c_str());
        return 1;
    }
    double soundSeconds = 0;
    std::string why;
    if (!audio::fileSeconds(soundtrack, soundSeconds, why)) {
        std::fprintf(stderr, "vortelle: --video cannot use the soundtrack: %s\n", why.c_str());
        return 1;
    }
    if (!startOffscreenPictures(width, height)) return 1;
    if (os::interruptSignal()) return interruptedRun(out + " is not written");
    const std::string partial = temporaryNameBeside(out);
    ChildProcess encoder;
    std::string error;
    // Frame k shows show time k / fps: the first frame at or after `from`, up to the last before `to`.
    const uint32_t first = static_cast<uint32_t>(std::ceil(fromSeconds * fps - 1e-9));
    const uint32_t last = static_cast<uint32_t>(std::ceil(stretchEndSeconds(toSeconds) * fps - 1e-9));  // exclusive
    const uint32_t total = last > first ? last - first : 1;
    const double audioStart = static_cast<double>(first) / fps;
    noteSoundtrackEnd(soundtrack, soundSeconds, static_cast<double>(first + total) / fps);
    const auto arguments = encoderArguments(partial, format, soundtrack, fps, width, height, audioStart, total);
    if (!spawnWithInputPipe(arguments, encoder, error)) {
        std::fprintf(stderr, "vortelle: %s\n", error.c_str());
        releaseDevice();
        return 1;
    }
    uint32_t written = 0;
    const Outcome outcome = feedFrames(encoder, first, total, fps, written);
    const ChildExit exit = outcome == Outcome::Interrupted ? stopChild(encoder) : finishChild(encoder);
    releaseDevice();
    if (outcome == Outcome::Done && exit.ok() && std::rename(partial.c_str(), out.c_str()) == 0) {
        std::fprintf(stderr, "video: wrote %s\n", out.c_str());
        return 0;
    }
    const int renameError = errno;
    unlink(partial.c_str());
    if (outcome == Outcome::Interrupted) {
        std::fprintf(stderr, "vortelle: interrupted at frame %u of %u; removed the unfinished video, %s is not written\n",
                     written, total, out.c_str());
        return os::interruptExitCode(os::interruptSignal());
    }
    if (outcome == Outcome::EncoderStopped)
        std::fprintf(stderr, "vortelle: ffmpeg stopped reading frames at frame %u of %u (%s); %s is not written\n",
                     written + 1, total, describeExit(exit).c_str(), out.c_str());
    else if (!exit.ok())
        std::fprintf(stderr, "vortelle: ffmpeg failed finishing the video (%s); %s is not written\n",
                     describeExit(exit).c_str(), out.c_str());
    else
        std::fprintf(stderr, "vortelle: cannot move the finished video to %s: %s\n", out.c_str(), std::strerror(renameError));
    return 1;
}
