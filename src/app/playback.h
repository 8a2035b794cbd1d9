// What the player adds around the show's own loop: seeking, looping, keeping the show with its
// soundtrack, and figures on stderr. Seeking, looping and figures run only when their option was given.
#pragma once
#include <cstddef>

#include "render/frame.h"

struct PlaybackOptions {
    double seekSeconds = 0;
    bool loop = false;
    bool stats = false;
};
extern PlaybackOptions playback;
void setPlaybackOptions(const PlaybackOptions& options);

// Called once the show has started (content loaded, clock running): keeps what a loop restores and
// brings the show to the seek point by running its frames without drawing.
void afterShowStart();
// Called after every frame of the main loop.
void afterFrame();
// Brings the director to `seconds` by running 60 frames a second without drawing, then lets the
// real clock continue from there.
void seekShow(double seconds);

// Keeping the show's clock with the soundtrack. A device that plays at its rate stays within a few
// milliseconds of the clock and is left alone. Past SYNC_START_MS apart (well beyond a frame and the
// device's 46 ms buffer, still short of where sound late against the picture is noticed) the show's
// clock runs SYNC_SLEW slower or faster than real time until they are within SYNC_DONE_MS: the picture
// follows the sound, since a retimed picture cannot be seen while a moved soundtrack is heard. Past
// SYNC_LOST_MS (a stalled or restarted device) bending the clock would take too long, and the
// soundtrack is moved to the show's time instead.
constexpr double SYNC_START_MS = 100.0;
constexpr double SYNC_DONE_MS = 10.0;
constexpr double SYNC_SLEW = 0.05;
constexpr double SYNC_LOST_MS = 1000.0;

enum class SyncAction { Keep, Slew, MoveSoundtrack };
struct SyncState {
    bool correcting = false;  // between passing SYNC_START_MS and coming back within SYNC_DONE_MS
};
struct SyncStep {
    SyncAction action = SyncAction::Keep;
    double holdBackMs = 0;  // to take off the show's time now; negative brings it forward
};
// One frame's decision. `driftMs`: show time minus soundtrack position; `elapsedMs`: real time since
// the last decision. The hold-back never exceeds the drift, so a correction never overshoots.
SyncStep syncStep(SyncState& state, double driftMs, double elapsedMs);

// The frame figures of one --stats report, summed over its frames.
struct FigureSums {
    int frames = 0;
    double directorMs = 0, meshMs = 0, drawMs = 0;
    double vertices = 0, triangles = 0, drawCalls = 0;
};
void addFigures(FigureSums& sums, const FrameFigures& figures);
// The end of the --stats line: the averages a frame (zeros for no frames), as
// "; per frame: director 0.02 ms, meshes 0.25 ms, drawing 1.10 ms, 13398 vertices, 4466 triangles,
// 21 draw calls". Cut to fit `size` bytes, always terminated.
void formatFigureAverages(const FigureSums& sums, char* out, size_t size);
