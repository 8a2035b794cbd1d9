#include "sequence/show_snapshot.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <vector>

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
    size_t (*bytes)();  // the bytes from `at` that hold state
};

template <auto& Module>
size_t wholeModule() {
    return sizeof Module;
}

// Every module state the director's run depends on, each one struct. The timeline is left out: it
// is content, which the run only reads. Caches that give the same results whether they hit or miss
// (the modifiers' delta memos) and per-build scratch (the mesh grid, the shape context) are left out.
// Of the start copies only the part in use counts: the rest stays zero for the run.
const ModuleState MODULES[] = {
    {&scene, wholeModule<scene>},
    {&camera, wholeModule<camera>},
    {&modifierClock, wholeModule<modifierClock>},
    {&meshEval, wholeModule<meshEval>},
    {&director, wholeModule<director>},
    {&slides, wholeModule<slides>},
    {&paths, wholeModule<paths>},
    {&cameraCapture, wholeModule<cameraCapture>},
    {&copies, startCopiesBytes},
};
constexpr size_t MODULE_COUNT = std::size(MODULES);

// Calls visit(page number, live bytes, base bytes, length) for every page of every module, in
// order, over the modules' sizes when the base was taken (which the show's start fixed). Pages
// start at each module's start, so a module's last page may be shorter.
template <class Visit>
void forEachPage(Visit visit) {
    uint32_t page = 0;
    uint8_t* base = snapshotBase.bytes.get();
    for (size_t i = 0; i < MODULE_COUNT; ++i) {
        auto* live = static_cast<uint8_t*>(MODULES[i].at);
        const size_t size = snapshotBase.moduleBytes[i];
        for (size_t offset = 0; offset < size; offset += SNAPSHOT_PAGE_BYTES, ++page)
            visit(page, live + offset, base + offset, std::min(SNAPSHOT_PAGE_BYTES, size - offset));
        base += size;
    }
}

}  // namespace

void resetSnapshotBase() { snapshotBase = SnapshotBase{}; }

void takeSnapshotBase() {
    size_t total = 0;
    std::vector<size_t> sizes;
    for (const ModuleState& m : MODULES) total += sizes.emplace_back(m.bytes());
    if (!snapshotBase.bytes || total != snapshotBase.size) {
        snapshotBase.size = total;
        // Left uninitialised, as make_unique_for_overwrite would (which the browser build's libc++ lacks).
        snapshotBase.bytes = std::unique_ptr<uint8_t[]>(new uint8_t[total]);
    }
    snapshotBase.moduleBytes = std::move(sizes);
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
