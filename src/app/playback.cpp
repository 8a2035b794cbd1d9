#include "app/playback.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>

#include "app/shell.h"
#include "platform/audio.h"
#include "platform/os.h"
#include "render/camera.h"
#include "render/device.h"
#include "render/frame.h"
#include "scene/scene_tables.h"
#include "sequence/director.h"

PlaybackOptions playback;

namespace {

// Everything the show changes while it runs, as it was when it started.
struct LoopSnapshot {
    SceneState tables;
    MaterialRecord materials[TEXTURE_SLOT_COUNT];
    CameraState cameraState;
};
std::unique_ptr<LoopSnapshot> snapshot;  // taken once, before the first frame

struct Stats {
    std::chrono::steady_clock::time_point last = std::chrono::steady_clock::now();
    std::chrono::steady_clock::time_point secondStart = last;
    int frames = 0;
    double worstMs = 0;
};
Stats stats;

void restartShow() {
    std::memcpy(&scene, &snapshot->tables, sizeof scene);
    std::memcpy(device.materials, snapshot->materials, sizeof device.materials);
    camera.cameraState = snapshot->cameraState;
    resetDirector();
    showStart();
    director.directorEnabled = 1;
    scene.currentScene = 2;
    audio::channelPlay(shell.soundtrackStream, true);
}

void reportStats() {
    const auto now = std::chrono::steady_clock::now();
    const double frameMs = std::chrono::duration<double, std::milli>(now - stats.last).count();
    stats.last = now;
    ++stats.frames;
    if (frameMs > stats.worstMs) stats.worstMs = frameMs;
    const double secondMs = std::chrono::duration<double, std::milli>(now - stats.secondStart).count();
    if (secondMs < 1000.0) return;
    const double fps = stats.frames * 1000.0 / secondMs;
    std::fprintf(stderr, "stats: %.1f frames/s, %.2f ms a frame (worst %.2f ms), show time %.1f s", fps,
                 secondMs / stats.frames, stats.worstMs, director.showTime / 1000.0);
    // The clock is never tied to the audio; say when they have drifted more than a frame apart.
    const double position = audio::channelPosition(shell.soundtrackStream);
    if (position >= 0) {
        const double driftMs = director.showTime - position * 1000.0;
        if (std::fabs(driftMs) > secondMs / stats.frames) std::fprintf(stderr, ", audio drift %+.1f ms", driftMs);
    }
    std::fputc('\n', stderr);
    stats.secondStart = now;
    stats.frames = 0;
    stats.worstMs = 0;
}

}  // namespace

void seekShow(double seconds) {
    const uint32_t start = static_cast<uint32_t>(director.showStartTick);
    const uint32_t target = start + static_cast<uint32_t>(seconds * 1000.0);
    os::setVirtualClock(true, start);
    for (uint32_t k = 0;; ++k) {
        const uint32_t now = start + static_cast<uint32_t>(static_cast<uint64_t>(k) * 1000u / 60u);
        if (now > target) break;
        os::advanceVirtualClock(now);
        directorUpdate();
    }
    os::setRealClockTo(target);
}

void afterShowStart() {
    if (playback.loop && !snapshot) {
        snapshot = std::make_unique<LoopSnapshot>();
        std::memcpy(&snapshot->tables, &scene, sizeof scene);
        std::memcpy(snapshot->materials, device.materials, sizeof device.materials);
        snapshot->cameraState = camera.cameraState;
    }
    if (playback.seekSeconds > 0) seekShow(playback.seekSeconds);
}

void afterFrame() {
    if (playback.stats) reportStats();
    if (playback.loop && director.showTime > SHOW_LENGTH_MS) restartShow();
}
