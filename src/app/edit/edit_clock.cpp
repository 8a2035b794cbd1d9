/*
 * Keeps the authoring clock in editClock and moves the director to match it. advanceEditClock,
 * seekEditClock and stepEditClock change only showMs and playing. syncDirectorToClock maps showMs
 * to a SEEK_FPS grid frame, then either runs the director forward or restores a seek snapshot,
 * recording the frame reached and the time taken. directorRestarted sets directorFrame to -1 so
 * the next sync seeks.
 */
#include "app/edit/edit_clock.h"

#include <algorithm>
#include <chrono>

#include "app/shell.h"
#include "sequence/frame_grid.h"
#include "sequence/show_seek.h"

EditClock editClock;

namespace {

// Further than this ahead, restoring a snapshot is quicker than running every frame.
constexpr int64_t RUN_AHEAD_FRAMES = 2 * SEEK_FPS;

}  // namespace

int64_t gridFrameAt(double ms) { return frameAtSeconds(ms / 1000.0, SEEK_FPS); }
double gridFrameMs(int64_t frame) { return static_cast<double>(frameTickMs(static_cast<uint32_t>(frame), SEEK_FPS)); }

void advanceEditClock(double realMs) {
    if (!editClock.playing) return;
    editClock.showMs += realMs * editClock.speed;
    // The loop applies only to a non-empty range, and a wrap lands exactly on loopFromMs, dropping
    // the overshoot.
    if (editClock.looping && editClock.loopToMs > editClock.loopFromMs && editClock.showMs >= editClock.loopToMs)
        editClock.showMs = editClock.loopFromMs;
    if (editClock.showMs >= SHOW_LENGTH_MS) {
        editClock.showMs = SHOW_LENGTH_MS;
        editClock.playing = false;
    }
}

void seekEditClock(double ms) { editClock.showMs = std::clamp(ms, 0.0, SHOW_LENGTH_MS); }

void stepEditClock(int frames) {
    editClock.playing = false;
    // The step starts from the grid frame shown now and stops at frame 0, so stepping back from
    // the start stays there.
    const int64_t frame = std::max<int64_t>(gridFrameAt(editClock.showMs) + frames, 0);
    seekEditClock(gridFrameMs(frame));
}

void syncDirectorToClock() {
    const int64_t target = gridFrameAt(editClock.showMs);
    // Zeroed first, so a frame with no director work reports 0.
    editClock.directorMs = 0;
    if (target == editClock.directorFrame) return;
    const auto start = std::chrono::steady_clock::now();
    // Seeks when the target is behind, far ahead, or unknown after a restart; running only goes
    // forward from directorFrame + 1.
    if (target < editClock.directorFrame || target - editClock.directorFrame > RUN_AHEAD_FRAMES ||
        editClock.directorFrame < 0) {
        seekToFrame(static_cast<uint32_t>(target));
    } else {
        runDirectorFrames(seekCache.startTick, static_cast<uint32_t>(editClock.directorFrame + 1), static_cast<uint32_t>(target));
    }
    editClock.directorFrame = target;
    editClock.directorMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

void directorRestarted() { editClock.directorFrame = -1; }
