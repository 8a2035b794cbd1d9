#include "sequence/show_snapshot.h"

#include <algorithm>
#include <cstring>

#include "mesh/mesh_builder.h"
#include "mesh/modifiers.h"
#include "scene/camera.h"
#include "scene/scene_tables.h"
#include "sequence/camera_capture.h"
#include "sequence/director.h"
#include "sequence/paths.h"
#include "sequence/slides.h"
#include "sequence/start_copies.h"

SnapshotBase snapshotBase;

namespace {

struct ModuleState {
    void* at;
    size_t size;
};

// Every module state the director's run depends on, each one struct. The timeline is left out: it
// is content, which the run only reads. Caches that give the same results whether they hit or miss
// (the modifiers' delta memos) and per-build scratch (the mesh grid, the shape context) are left out.
const ModuleState MODULES[] = {
    {&scene, sizeof scene},
    {&camera, sizeof camera},
    {&modifierClock, sizeof modifierClock},
    {&meshEval, sizeof meshEval},
    {&director, sizeof director},
    {&slides, sizeof slides},
    {&paths, sizeof paths},
    {&cameraCapture, sizeof cameraCapture},
    {&copies, sizeof copies},
};

size_t stateBytes() {
    size_t total = 0;
    for (const ModuleState& m : MODULES) total += m.size;
    return total;
}

// Calls visit(page number, live bytes, base bytes, length) for every page of every module, in
// order. Pages start at each module's start, so a module's last page may be shorter.
template <class Visit>
void forEachPage(Visit visit) {
    uint32_t page = 0;
    uint8_t* base = snapshotBase.bytes.get();
    for (const ModuleState& m : MODULES) {
        auto* live = static_cast<uint8_t*>(m.at);
        for (size_t offset = 0; offset < m.size; offset += SNAPSHOT_PAGE_BYTES, ++page)
            visit(page, live + offset, base + offset, std::min(SNAPSHOT_PAGE_BYTES, m.size - offset));
        base += m.size;
    }
}

}  // namespace

void resetSnapshotBase() { snapshotBase = SnapshotBase{}; }

void takeSnapshotBase() {
    if (!snapshotBase.bytes) {
        snapshotBase.size = stateBytes();
        // Left uninitialised, as make_unique_for_overwrite would (which the browser build's libc++ lacks).
        snapshotBase.bytes = std::unique_ptr<uint8_t[]>(new uint8_t[snapshotBase.size]);
    }
    forEachPage([](uint32_t, const uint8_t* live, uint8_t* base, size_t length) { std::memcpy(base, live, length); });
}

void takeSnapshot(ShowSnapshot& out) {
    out.pages.clear();
    out.bytes.clear();
    forEachPage([&out](uint32_t page, const uint8_t* live, const uint8_t* base, size_t length) {
        if (std::memcmp(live, base, length) == 0) return;
        out.pages.push_back(page);
        out.bytes.insert(out.bytes.end(), live, live + length);
    });
    // Kept for as long as the cache lives: give back what the growth over-allocated.
    out.pages.shrink_to_fit();
    out.bytes.shrink_to_fit();
}

void restoreSnapshot(const ShowSnapshot& snapshot) {
    size_t next = 0;
    const uint8_t* stored = snapshot.bytes.data();
    // Each page comes from the snapshot when it holds it, otherwise from the base. Most pages are
    // already what they should be, and reading them costs less than writing them.
    forEachPage([&](uint32_t page, uint8_t* live, const uint8_t* base, size_t length) {
        const bool held = next < snapshot.pages.size() && snapshot.pages[next] == page;
        const uint8_t* from = held ? stored : base;
        if (std::memcmp(live, from, length) != 0) std::memcpy(live, from, length);
        if (held) {
            stored += length;
            ++next;
        }
    });
}

void restoreSnapshotBase() { restoreSnapshot(ShowSnapshot{}); }

size_t snapshotBytes(const ShowSnapshot& snapshot) {
    return sizeof snapshot + snapshot.pages.capacity() * sizeof(uint32_t) + snapshot.bytes.capacity();
}
