// Snapshots of everything the director's run reads and writes: the scene tables, the camera, the
// modifier clock, the mesh evaluation context (the camera capture evaluates modifiers in it), the
// director, the slides, the paths, the camera capture and the start copies in use. Those come to
// about 15 MB for the built-in show, mostly the same from one moment to the next: one full base copy
// is kept, taken right after the show starts, and a snapshot holds only the 4 KiB pages that differ
// from it. The show's start fixes how much of the start copies is in use: a base and its snapshots
// belong to one start.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

constexpr size_t SNAPSHOT_PAGE_BYTES = 4096;

// The state at one moment, as the pages that differ from the base. Owns its memory.
struct ShowSnapshot {
    std::vector<uint32_t> pages;  // page numbers, ascending, counted over the modules in order
    std::vector<uint8_t> bytes;   // those pages' bytes, one after the other (a module's last page is shorter)
};

struct SnapshotBase {
    std::unique_ptr<uint8_t[]> bytes;  // every module's state, one after the other; null until taken
    size_t size = 0;
    std::vector<size_t> moduleBytes;   // each module's bytes in `bytes`, in order
};
extern SnapshotBase snapshotBase;

// Drops the base and its memory (the state at process start).
void resetSnapshotBase();
// Copies the live state into the base, allocating it the first time.
void takeSnapshotBase();
// Records the live state into `out` (its vectors are reused) as the pages that differ from the base.
// Needs the base.
void takeSnapshot(ShowSnapshot& out);
// Puts the live state back exactly as it was when `snapshot` was taken: the base's bytes, then the
// snapshot's pages over them. Needs the base the snapshot was taken against.
void restoreSnapshot(const ShowSnapshot& snapshot);
// Puts the live state back as it was when the base was taken.
void restoreSnapshotBase();
// Bytes a snapshot holds (what its vectors have allocated).
size_t snapshotBytes(const ShowSnapshot& snapshot);
