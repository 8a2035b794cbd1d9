#include "app/edit/edit_clock.h"

#include <algorithm>
#include <cmath>

#include "app/shell.h"
#include "platform/os.h"
#include "sequence/director.h"
#include "app/edit/edit_seek.h"

EditClock editClock;

namespace {

// Further than this ahead, restoring a snapshot is quicker than running every frame.
constexpr int64_t RUN_AHEAD_FRAMES = 2 * EDIT_GRID_FPS;

double showEndMs() { return SHOW_LENGTH_MS; }

void runDirectorFrame(int64_t frame) {
    os::advanceVirtualClock(static_cast<uint32_t>(director.showStartTick) + static_cast<uint32_t>(gridFrameMs(frame)));
    directorUpdate();
}

}  // namespace

int64_t gridFrameAt(double ms) { return static_cast<int64_t>(std::floor(ms * EDIT_GRID_FPS / 1000.0 + 1e-9)); }
double gridFrameMs(int64_t frame) { return static_cast<double>(frame * 1000 / EDIT_GRID_FPS); }

void advanceEditClock(double realMs) {
    if (!editClock.playing) return;
    editClock.showMs += realMs * editClock.speed;
    if (editClock.looping && editClock.loopToMs > editClock.loopFromMs && editClock.showMs >= editClock.loopToMs)
        editClock.showMs = editClock.loopFromMs;
    if (editClock.showMs >= showEndMs()) {
        editClock.showMs = showEndMs();
        editClock.playing = false;
    }
}

void seekEditClock(double ms) { editClock.showMs = std::clamp(ms, 0.0, showEndMs()); }

void stepEditClock(int frames) {
    editClock.playing = false;
    const int64_t frame = std::max<int64_t>(gridFrameAt(editClock.showMs) + frames, 0);
    seekEditClock(gridFrameMs(frame));
}

void syncDirectorToClock() {
    const int64_t target = gridFrameAt(editClock.showMs);
    if (target == editClock.directorFrame) return;
    if (target < editClock.directorFrame || target - editClock.directorFrame > RUN_AHEAD_FRAMES ||
        editClock.directorFrame < 0) {
        seekDirector(gridFrameMs(target));
    } else {
        for (int64_t frame = editClock.directorFrame + 1; frame <= target; ++frame) runDirectorFrame(frame);
    }
    editClock.directorFrame = target;
}

void directorRestarted() { editClock.directorFrame = -1; }
