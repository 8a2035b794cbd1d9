/*
 * Holds the live scene tables and saves or restores them in SCENE_COPY_PAGE_BYTES pages. A copy
 * keeps only the pages holding a nonzero byte, with their numbers ascending. A restore walks every
 * page in the same order: listed pages are copied back, and any other page that is no longer zero
 * is cleared.
 */
#include "scene/scene_tables.h"

#include <algorithm>
#include <cstring>

SceneState scene;

void resetSceneTables() { std::memset(&scene, 0, sizeof scene); }

namespace {

// Byte 0 is zero and each byte equals the next, so every byte is zero; `length` must be at least
// 1.
bool allZero(const uint8_t* bytes, size_t length) {
    return bytes[0] == 0 && std::memcmp(bytes, bytes + 1, length - 1) == 0;
}

// Calls visit(page number, its bytes, length) for every page of the tables.
template <class Visit>
void forEachTablePage(Visit visit) {
    auto* tables = reinterpret_cast<uint8_t*>(&scene);
    uint32_t page = 0;
    for (size_t offset = 0; offset < sizeof scene; offset += SCENE_COPY_PAGE_BYTES, ++page)
        visit(page, tables + offset, std::min(SCENE_COPY_PAGE_BYTES, sizeof scene - offset));
}

}  // namespace

void copySceneTables(SceneTablesCopy& out) {
    out.pages.clear();
    out.bytes.clear();
    // Reading a page never written costs no memory: the system maps its zero page there.
    forEachTablePage([&out](uint32_t page, const uint8_t* live, size_t length) {
        if (allZero(live, length)) return;
        out.pages.push_back(page);
        out.bytes.insert(out.bytes.end(), live, live + length);
    });
}

void restoreSceneTables(const SceneTablesCopy& copy) {
    size_t next = 0;
    const uint8_t* stored = copy.bytes.data();
    forEachTablePage([&](uint32_t page, uint8_t* live, size_t length) {
        // Both the walk and `copy.pages` ascend, so one cursor `next` pairs them without a search.
        if (next < copy.pages.size() && copy.pages[next] == page) {
            std::memcpy(live, stored, length);
            stored += length;
            ++next;
        } else if (!allZero(live, length)) {
            // An already-zero page is only read, never written.
            std::memset(live, 0, length);
        }
    });
}

void writeDefaultObject() {
    scene.objectCount[0] = 1;
    scene.objectCursor[0] = 0;
    ObjectRecord& o = scene.objects[objectIndex(scene.currentScene, 0)];
    o.segU = o.segV = 32;
    o.sizeX = o.sizeY = o.sizeZ = 64;
    o.shape = SHAPE_ELLIPSOID;
    o.posX = o.posY = o.posZ = 0;
    o.texRepU = o.texRepV = 1;
    o.texIdx = 0;
    o.blend = 0;
    o.linkMode = 0;
}
