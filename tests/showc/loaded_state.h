// What the player's loader makes of a show's tables, as plain values that compare: every live object
// and modifier list of every scene and the timeline's events. Two sets of tables that load the same
// are the same show to the player, whatever their bytes.
#pragma once
#include <array>
#include <cstdint>
#include <ostream>
#include <vector>

#include "content/show_tables.h"
#include "content/showlang/show_model.h"
#include "scene/camera.h"
#include "content/content_loader.h"
#include "scene/scene_tables.h"
#include "sequence/timeline.h"

struct LoadedShow {
    std::vector<std::array<int, 19>> objects;  // scene, slot, then the fields of each live object
    std::vector<std::array<int, 6>> modifiers;  // the live entries of every list, in stream order
    std::vector<int> listCounts;
    std::vector<uint8_t> events;  // the events in the stored encoding
    bool operator==(const LoadedShow&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const LoadedShow& s) {
    return out << s.objects.size() << " objects, " << s.modifiers.size() << " modifier entries, "
               << s.events.size() / STORED_EVENT_BYTES << " events";
}

// Loads the scene stream and the timeline as the player does and reads back the live state. Materials
// and presets are copied byte for byte by the loader, so their tables are compared as bytes instead.
inline LoadedShow loadedShow(const ShowTables& tables) {
    showTables = tables;
    resetSceneTables();
    resetTimeline();
    loadSceneStream();
    loadTimeline();
    LoadedShow out;
    for (int s = 0; s < SCENE_COUNT; ++s)
        for (int i = 0; i < scene.objectCount[s]; ++i) {
            const ObjectRecord& o = scene.objects[objectIndex(s, i)];
            out.objects.push_back({s, i, o.posX, o.posY, o.posZ, o.sizeX, o.sizeY, o.sizeZ, o.shape, o.segU, o.segV,
                                   o.texRepU, o.texRepV, o.matIdx, o.texIdx, o.blend, o.normMode, o.linkObj, o.linkMode});
            const ModifierList& list = scene.modifiers[objectIndex(s, i)];
            out.listCounts.push_back(list.count);
            for (int m = 0; m < list.count; ++m) {
                const Modifier& e = list.entries[m];
                out.modifiers.push_back({e.param0, e.param1, e.param2, e.param3, e.param4, e.kind});
            }
        }
    out.events.resize(static_cast<size_t>(timeline.eventCount) * STORED_EVENT_BYTES);
    for (int e = 0; e < timeline.eventCount; ++e)
        encodeStoredEvent(timeline.events[e], out.events.data() + static_cast<size_t>(e) * STORED_EVENT_BYTES);
    showTables = ShowTables{};
    return out;
}

