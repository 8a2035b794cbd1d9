#include "app/playback.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>

#include "app/shell.h"
#include "app/soundtrack.h"
#include "mesh/mesh_builder.h"
#include "platform/audio.h"
#include "platform/os.h"
#include "scene/camera.h"
#include "render/device.h"
#include "render/frame.h"
#include "scene/scene_tables.h"
#include "sequence/director.h"
#include "sequence/frame_grid.h"
#include "sequence/show_seek.h"

PlaybackOptions playback;

void setPlaybackOptions(const PlaybackOptions& options) { playback = options; }

namespace {

// Everything the show changes while it runs, as it was when it started: the tables and the camera.
struct LoopSnapshot {
    SceneTablesCopy tables;
    CameraState cameraState;
    // What the last mesh build left (a box's last face turns the texture of the next torus): the
    // builds before the first frame left it, the end of a pass would leave another.
    MeshEval meshEval;
};
std::unique_ptr<LoopSnapshot> snapshot;  // taken once, before the first frame

void takeLoopSnapshot() {
    snapshot = std::make_unique<LoopSnapshot>();
    copySceneTables(snapshot->tables);
    snapshot->cameraState = camera.cameraState;
    snapshot->meshEval = meshEval;
}

void restoreLoopSnapshot() {
    restoreSceneTables(snapshot->tables);
    setCamera(snapshot->cameraState);
    restoreMeshEval(snapshot->meshEval);
}

// Static initialisation runs after the shared libraries are loaded and before main: the nearest
// the program comes to seeing its own start.
const std::chrono::steady_clock::time_point programStart = std::chrono::steady_clock::now();

struct Stats {
    bool firstFrameReported = false;
    std::chrono::steady_clock::time_point last = std::chrono::steady_clock::now();
    std::chrono::steady_clock::time_point secondStart = last;
    int frames = 0;
    double worstMs = 0;
    audio::DeviceClock device;  // at the last report
    bool deviceRead = false;
    FigureSums figures;         // since the last report
};
Stats stats;

struct Sync {
    SyncState state;
    uint32_t lastTick = 0;
    bool started = false;
    bool heard = false;  // the soundtrack played at the last frame
    double driftMs = 0;  // show time minus soundtrack position at the last frame
    int moves = 0;       // times the soundtrack was moved to the show's time
};
Sync sync;

void restartShow() {
    restoreLoopSnapshot();
    resetDirector();
    // Clock and soundtrack start over together: the show at its first millisecond, the soundtrack
    // at its first sample.
    showStart();
    enableDirector(true);
    selectScene(SHOW_START_SCENE);
    playSoundtrackFrom(0.0);
    sync.state = SyncState{};
}

void keepWithSoundtrack() {
    const uint32_t tick = os::tickCount();
    const double elapsedMs = sync.started ? static_cast<double>(tick - sync.lastTick) : 0.0;
    sync.lastTick = tick;
    sync.started = true;
    const double showNow = static_cast<double>(tick) - director.showStartTick;
    // Past the soundtrack's end the show goes on by the clock alone: there is no sound to keep with,
    // and none to move the soundtrack to.
    const double position = soundtrackHasSoundAt(showNow) ? audio::channelPosition(shell.soundtrackStream) : -1.0;
    sync.heard = position >= 0;
    if (!sync.heard) {
        sync.state = SyncState{};
        return;
    }
    sync.driftMs = showNow - position * 1000.0;
    const SyncStep step = syncStep(sync.state, sync.driftMs, elapsedMs);
    if (step.action == SyncAction::MoveSoundtrack) {
        if (audio::channelSetPosition(shell.soundtrackStream, showNow / 1000.0)) ++sync.moves;
    } else if (step.action == SyncAction::Slew) {
        // Held back by no more than has passed since this frame read the clock, so that the show's
        // time never runs backwards.
        holdBackShowClock(std::min(step.holdBackMs, showNow - director.showTime));
    }
}

// The rate at which the device took sound since the last report, against the wall clock.
void reportDeviceRate() {
    audio::DeviceClock now;
    if (!audio::deviceClock(now)) return;
    const double wall = now.atSeconds - stats.device.atSeconds;
    if (stats.deviceRead && wall > 0) {
        const double rate = (now.consumedSeconds - stats.device.consumedSeconds) / wall;
        std::fprintf(stderr, ", audio device %.4fx real time", rate);
    }
    stats.device = now;
    stats.deviceRead = true;
}

void reportStats() {
    const auto now = std::chrono::steady_clock::now();
    if (!stats.firstFrameReported) {
        stats.firstFrameReported = true;
        std::fprintf(stderr, "start: first frame %.0f ms after the program started\n",
                     std::chrono::duration<double, std::milli>(now - programStart).count());
    }
    const double frameMs = std::chrono::duration<double, std::milli>(now - stats.last).count();
    stats.last = now;
    ++stats.frames;
    if (frameMs > stats.worstMs) stats.worstMs = frameMs;
    addFigures(stats.figures, lastFrameFigures());
    const double secondMs = std::chrono::duration<double, std::milli>(now - stats.secondStart).count();
    if (secondMs < 1000.0) return;
    const double fps = stats.frames * 1000.0 / secondMs;
    std::fprintf(stderr, "stats: %.1f frames/s, %.2f ms a frame (worst %.2f ms), show time %.1f s", fps,
                 secondMs / stats.frames, stats.worstMs, director.showTime / 1000.0);
    const char* catchingUp = sync.state.correcting ? " (catching up)" : "";
    if (sync.heard) std::fprintf(stderr, ", audio drift %+.1f ms%s", sync.driftMs, catchingUp);
    if (sync.moves > 0) std::fprintf(stderr, ", soundtrack moved %d times", sync.moves);
    reportDeviceRate();
    char figures[200];
    formatFigureAverages(stats.figures, figures, sizeof figures);
    std::fprintf(stderr, "%s\n", figures);
    stats.secondStart = now;
    stats.frames = 0;
    stats.worstMs = 0;
    stats.figures = FigureSums{};
}

}  // namespace

void seekShow(double seconds) {
    // Once, straight from the start: a seek cache would only spend memory and time on snapshots.
    const uint32_t start = static_cast<uint32_t>(director.showStartTick);
    const uint32_t ms = static_cast<uint32_t>(seconds * 1000.0);
    runDirectorFrames(start, 0, lastFrameStartedByMs(ms, SEEK_FPS));
    os::setRealClockTo(start + ms);
}

void afterShowStart() {
    if (playback.loop && !snapshot) {
        const uint32_t before = os::tickCount();
        takeLoopSnapshot();
        // The copy (a few milliseconds) comes before the first frame and the soundtrack's start; it
        // is not the show's time.
        holdBackShowClock(static_cast<double>(os::tickCount() - before));
    }
    if (playback.seekSeconds > 0) seekShow(playback.seekSeconds);
}

SyncStep syncStep(SyncState& state, double driftMs, double elapsedMs) {
    const double apart = std::fabs(driftMs);
    if (apart > SYNC_LOST_MS) {
        state.correcting = false;
        return {SyncAction::MoveSoundtrack, 0.0};
    }
    if (apart > SYNC_START_MS) state.correcting = true;
    if (apart <= SYNC_DONE_MS) state.correcting = false;
    if (!state.correcting) return {};
    const double step = std::min(SYNC_SLEW * std::max(elapsedMs, 0.0), apart);
    return {SyncAction::Slew, std::copysign(step, driftMs)};
}

void addFigures(FigureSums& sums, const FrameFigures& figures) {
    ++sums.frames;
    sums.directorMs += figures.directorMs;
    sums.meshMs += figures.meshMs;
    sums.drawMs += figures.drawMs;
    sums.vertices += figures.vertices;
    sums.triangles += figures.triangles;
    sums.drawCalls += figures.drawCalls;
}

void formatFigureAverages(const FigureSums& sums, char* out, size_t size) {
    const double n = sums.frames > 0 ? sums.frames : 1;
    std::snprintf(out, size,
                  "; per frame: director %.2f ms, meshes %.2f ms, drawing %.2f ms, %.0f vertices, %.0f triangles, "
                  "%.0f draw calls",
                  sums.directorMs / n, sums.meshMs / n, sums.drawMs / n, sums.vertices / n, sums.triangles / n,
                  sums.drawCalls / n);
}

void afterFrame() {
    keepWithSoundtrack();
    if (playback.stats) reportStats();
    if (playback.loop && director.showTime > SHOW_LENGTH_MS) restartShow();
}
