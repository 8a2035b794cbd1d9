// Raw show tables written by a test: a scene stream from objects given column by column, and the
// fixed-size tables filled with zeros.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "content/show_tables.h"
#include "content/table_format.h"
#include "sequence/timeline.h"
#include "texgen/texture_programs.h"

// The 23 stored words of one object, indexed by column number - 1, and its modifier entries.
struct StoredObject {
    std::array<uint16_t, SCENE_COLUMNS> columns{};
    std::vector<std::array<uint16_t, MODIFIER_ENTRY_WORDS>> modifiers;
    uint16_t& column(int number) { return columns[static_cast<size_t>(number - 1)]; }
};
using StoredScene = std::vector<StoredObject>;

inline void putWord(std::vector<uint8_t>& out, uint16_t w) {
    out.push_back(static_cast<uint8_t>(w & 0xFF));
    out.push_back(static_cast<uint8_t>(w >> 8));
}

inline std::vector<uint8_t> packScenes(const std::vector<StoredScene>& scenes) {
    std::vector<uint8_t> out;
    putWord(out, static_cast<uint16_t>(scenes.size()));
    for (const StoredScene& s : scenes) {
        putWord(out, static_cast<uint16_t>(s.size()));
        for (int c = 0; c < SCENE_COLUMNS; ++c)
            for (const StoredObject& o : s) putWord(out, o.columns[static_cast<size_t>(c)]);
    }
    for (const StoredScene& s : scenes)
        for (const StoredObject& o : s) {
            putWord(out, static_cast<uint16_t>(o.modifiers.size()));
            for (const auto& entry : o.modifiers)
                for (uint16_t w : entry) putWord(out, w);
        }
    return out;
}

inline std::vector<uint8_t> packTimeline(const std::vector<TimelineEvent>& events) {
    std::vector<uint8_t> out(STORED_TIMELINE_HEADER_BYTES + events.size() * STORED_EVENT_BYTES);
    out[0] = static_cast<uint8_t>(events.size());
    for (size_t e = 0; e < events.size(); ++e)
        encodeStoredEvent(events[e], out.data() + STORED_TIMELINE_HEADER_BYTES + e * STORED_EVENT_BYTES);
    return out;
}

// A well-formed show: the given scenes, zero materials and presets, the given events, no textures.
inline ShowTables makeShow(const std::vector<StoredScene>& scenes, const std::vector<TimelineEvent>& events = {}) {
    ShowTables t;
    t.scenes = packScenes(scenes);
    t.materials.assign(MATERIALS_TABLE_BYTES, 0);
    t.presets.assign(PRESETS_TABLE_BYTES, 0);
    t.timeline = packTimeline(events);
    t.textures = makeTextureTable(nullptr, 0, 0);
    return t;
}

// An ordinary object: 1x1 texture repeats, a 4x4 grid, unit size at the origin.
inline StoredObject plainObject() {
    StoredObject o;
    o.column(1) = o.column(2) = 1;
    o.column(5) = o.column(6) = 4;
    o.column(8) = o.column(10) = o.column(12) = 64;
    o.column(15) = o.column(17) = o.column(19) = 128;
    return o;
}
