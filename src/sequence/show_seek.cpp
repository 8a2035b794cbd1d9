/*
 * Seeks by restoring a cached snapshot and replaying director frames on the virtual clock.
 * startSeekCache takes the full base and the show's start tick. seekToFrame restores the latest
 * snapshot at or before the frame and runs on from there, appending each 120-frame snapshot it
 * passes, so the vector only grows at its end.
 */
#include "sequence/show_seek.h"

#include <algorithm>

#include "platform/os.h"
#include "sequence/director.h"
#include "sequence/frame_grid.h"

SeekCache seekCache;

static_assert(SEEK_FRAME_LIMIT == static_cast<uint32_t>(SEEK_LIMIT_MS * SEEK_FPS / 1000));

void resetSeekCache() {
    seekCache = SeekCache{};
    resetSnapshotBase();
}

void startSeekCache() {
    resetSeekCache();
    takeSnapshotBase();
    seekCache.snapshots.emplace_back();  // the base: no page differs from itself
    seekCache.startTick = static_cast<uint32_t>(director.showStartTick);
    seekCache.started = true;
}

uint32_t seekFrameTick(uint32_t frame) { return seekCache.startTick + frameTickMs(frame, SEEK_FPS); }

void runDirectorFrames(uint32_t startTick, uint32_t first, uint32_t last) {
    os::setVirtualClock(true, startTick + frameTickMs(first, SEEK_FPS));
    for (uint32_t k = first; k <= last; ++k) {
        os::advanceVirtualClock(startTick + frameTickMs(k, SEEK_FPS));
        directorUpdate();
    }
}

void seekToFrame(uint32_t frame) {
    if (!seekCache.started) return;
    frame = std::min(frame, SEEK_FRAME_LIMIT);
    std::vector<ShowSnapshot>& snapshots = seekCache.snapshots;
    // Example: frame 250 with one snapshot starts at the base, runs frames 0..119 and 120..239
    // while taking snapshots 1 and 2, then runs 240..250; a later seek to 250 restores snapshot 2
    // directly.
    const size_t from = std::min<size_t>(frame / SEEK_SNAPSHOT_FRAMES, snapshots.size() - 1);
    restoreSnapshot(snapshots[from]);
    // Past the last snapshot the run takes the ones it passes, each before its frame runs.
    uint32_t first = static_cast<uint32_t>(from) * SEEK_SNAPSHOT_FRAMES;
    while (snapshots.size() <= frame / SEEK_SNAPSHOT_FRAMES) {
        const uint32_t next = static_cast<uint32_t>(snapshots.size()) * SEEK_SNAPSHOT_FRAMES;
        runDirectorFrames(seekCache.startTick, first, next - 1);
        snapshots.emplace_back();
        takeSnapshot(snapshots.back());
        first = next;
    }
    runDirectorFrames(seekCache.startTick, first, frame);
}

void seekToMs(double ms) {
    // The negated test also sends NaN to 0, since NaN fails every comparison.
    if (!(ms > 0)) ms = 0;
    seekToFrame(frameAtSeconds(std::min(ms, SEEK_LIMIT_MS) / 1000.0, SEEK_FPS));
}

size_t seekCacheBytes() {
    // Capacity counts what the vector allocated, each snapshot's struct included, so sizeof s is
    // taken off each one's own total.
    size_t total = snapshotBase.size + seekCache.snapshots.capacity() * sizeof(ShowSnapshot);
    for (const ShowSnapshot& s : seekCache.snapshots) total += snapshotBytes(s) - sizeof s;
    return total;
}
