// Seeking the show to any time. The director runs on the 60-frames-a-second grid of the virtual
// clock (frame k at k * 1000 / 60 ms, as offscreen rendering and the probes run it) without drawing,
// and a cache keeps a snapshot every 2 s of show time, taken as the runs pass them: a seek restores
// the latest snapshot at or before its time and runs the few frames from there, so the state it
// leaves is exactly that of running the director straight from the start.
//
// Use: start the show (showStart and what the caller sets after it, such as the opening scene), then
// startSeekCache(); seekToMs(T) as often as needed, in any order. showStart drops the cache, so a
// restarted show starts it again; a reload that changes the tables without a show start calls
// resetSeekCache() itself. Seeking allocates (snapshots as they are first passed); it is not meant
// for the frame path.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "sequence/show_snapshot.h"

constexpr int SEEK_FPS = 60;
constexpr uint32_t SEEK_SNAPSHOT_FRAMES = 120;  // 2 s of show time at SEEK_FPS
// Seeks go no further than an hour of show time: the cache grows with the time passed.
constexpr double SEEK_LIMIT_MS = 3600000.0;
constexpr uint32_t SEEK_FRAME_LIMIT = 216000;  // the frame at SEEK_LIMIT_MS

struct SeekCache {
    // [i]: the state ready to run frame i * SEEK_SNAPSHOT_FRAMES; [0] is the base itself.
    std::vector<ShowSnapshot> snapshots;
    uint32_t startTick = 0;  // tick count at show start: frame k runs at startTick + frameTickMs(k, SEEK_FPS)
    bool started = false;
};
extern SeekCache seekCache;

// Drops the snapshots and the base, and their memory (the state at process start).
void resetSeekCache();
// Takes the base from the live state, which must be the show just started (before its first frame).
void startSeekCache();
// Brings the show to frame `frame` of the grid: the state of every module is byte for byte what
// running directorUpdate on frames 0 .. frame from the start gives. The virtual clock is left on,
// at seekFrameTick(frame), with the director's tick fields as at the start: go on with frame + 1
// on the virtual clock, or switch to the real clock with os::setRealClockTo(seekFrameTick(frame)).
// The state is that of the director run alone, as seekShow and showc probe state run it (drawing
// also builds meshes, which move the modifier clock and the evaluation context). renderFrame runs
// the director for the frame it draws: after a seek to F the next frame to draw is F + 1, at
// seekFrameTick(F + 1); seek to F - 1 to draw F.
// Frames past SEEK_FRAME_LIMIT seek to it. Does nothing before startSeekCache.
void seekToFrame(uint32_t frame);
// Seeks to the frame shown at `ms` of show time: frame floor(ms * 60 / 1000); before 0 (or not a
// number) is frame 0, past SEEK_LIMIT_MS is SEEK_LIMIT_MS.
void seekToMs(double ms);
// The tick count at which frame `frame` runs.
uint32_t seekFrameTick(uint32_t frame);
// Runs directorUpdate on frames first .. last of the grid from `startTick`, on the virtual clock,
// without snapshots; the clock is left at the last frame's tick.
void runDirectorFrames(uint32_t startTick, uint32_t first, uint32_t last);
// Bytes the cache holds: the base and every snapshot.
size_t seekCacheBytes();
