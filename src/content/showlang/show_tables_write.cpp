// Model to stored bytes. Every value has one encoding: byte columns and kinds with a zero high byte,
// sizes and positions as high and low parts of 0-255, times as given. Decompile followed by build
// gives back the same bytes for tables in these encodings; the reader warns about any other.
#include <algorithm>

#include "content/showlang/show_tables_format.h"
#include "texgen/texture_programs.h"

namespace showlang {

namespace {

void put16(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(static_cast<uint8_t>(v & 0xFF));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

void put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

uint16_t highPart(int16_t v) { return static_cast<uint16_t>(static_cast<uint16_t>(v) >> 8); }
uint16_t lowPart(int16_t v) { return static_cast<uint16_t>(static_cast<uint16_t>(v) & 0xFF); }
uint16_t biasedHighPart(int16_t v) { return static_cast<uint16_t>((highPart(v) + POSITION_HIGH_BIAS) & 0xFF); }

// The word an object stores in column c.
uint16_t column(const Object& o, int c) {
    switch (c) {
        case COL_TEX_REP_U: return o.texRepU;
        case COL_TEX_REP_V: return o.texRepV;
        case COL_MAT_IDX: return o.matIdx;
        case COL_NORM_MODE: return o.normMode;
        case COL_SEG_U: return o.segU;
        case COL_SEG_V: return o.segV;
        case COL_SIZE_X_HIGH: return highPart(o.size[0]);
        case COL_SIZE_X_LOW: return lowPart(o.size[0]);
        case COL_SIZE_Y_HIGH: return highPart(o.size[1]);
        case COL_SIZE_Y_LOW: return lowPart(o.size[1]);
        case COL_SIZE_Z_HIGH: return highPart(o.size[2]);
        case COL_SIZE_Z_LOW: return lowPart(o.size[2]);
        case COL_TEX_IDX: return o.texIdx;
        case COL_SHAPE: return o.shape;
        case COL_POS_X_HIGH: return biasedHighPart(o.pos[0]);
        case COL_POS_X_LOW: return lowPart(o.pos[0]);
        case COL_POS_Y_HIGH: return biasedHighPart(o.pos[1]);
        case COL_POS_Y_LOW: return lowPart(o.pos[1]);
        case COL_POS_Z_HIGH: return biasedHighPart(o.pos[2]);
        case COL_POS_Z_LOW: return lowPart(o.pos[2]);
        case COL_BLEND: return o.blend;
        case COL_LINK_OBJ: return o.linkObj;
        default: return o.linkMode;
    }
}

std::vector<uint8_t> writeScenes(const Show& show) {
    std::vector<uint8_t> out;
    put16(out, static_cast<uint16_t>(show.scenes.size()));
    for (const Scene& s : show.scenes) {
        put16(out, static_cast<uint16_t>(s.objects.size()));
        for (int c = 0; c < SCENE_COLUMNS; ++c)
            for (const Object& o : s.objects) put16(out, column(o, c));
    }
    for (const Scene& s : show.scenes)
        for (const Object& o : s.objects) {
            put16(out, static_cast<uint16_t>(o.modifiers.size()));
            for (const Modifier& m : o.modifiers) {
                for (int16_t p : m.param) put16(out, static_cast<uint16_t>(p));
                put16(out, m.kind);
            }
        }
    return out;
}

// The event in the timeline's own record, which encodes it.
TimelineEvent storedEvent(const Event& e) {
    TimelineEvent stored{};
    stored.minutes = e.time.minutes;
    stored.seconds = e.time.seconds;
    stored.milliseconds = e.time.millis;
    stored.commandCount = e.commandCount;
    for (int i = 0; i < COMMAND_SLOTS; ++i) {
        const Command& c = e.commands[i];
        TimelineCommand& s = stored.commands[i];
        s.kind = c.kind;
        s.durMinutes = c.duration.minutes;
        s.durSeconds = c.duration.seconds;
        s.durMilliseconds = c.duration.millis;
        s.op1 = c.ops[0], s.op2 = c.ops[1], s.op3 = c.ops[2];
        s.op4 = c.ops[3], s.op5 = c.ops[4], s.op6 = c.ops[5];
    }
    return stored;
}

std::vector<uint8_t> writeTimeline(const Show& show) {
    std::vector<uint8_t> out;
    put32(out, static_cast<uint32_t>(show.events.size()));
    for (const Event& e : show.events) {
        uint8_t bytes[STORED_EVENT_BYTES];
        encodeStoredEvent(storedEvent(e), bytes);
        out.insert(out.end(), bytes, bytes + STORED_EVENT_BYTES);
    }
    return out;
}

std::vector<uint8_t> writeTextures(const Show& show) {
    std::vector<uint8_t> out;
    for (const Texture& t : show.textures) {
        size_t n = t.instructions.size();
        out.push_back(t.emptyWithZero ? 0 : static_cast<uint8_t>(n + 1));
        out.push_back(t.slotMode);
        out.push_back(t.sizeCode);
        for (const TexInstruction& ins : t.instructions) appendTexInstruction(out, ins.opcode, ins.operands, ins.text);
    }
    return makeTextureTable(out.data(), out.size(), static_cast<uint32_t>(show.runTextureCount()));
}

}  // namespace

ShowTables writeTables(const Show& show) {
    ShowTables t;
    t.scenes = writeScenes(show);
    t.materials.assign(MATERIALS_TABLE_BYTES, 0);
    for (size_t i = 0; i < show.materials.size(); ++i)
        std::copy(show.materials[i].bytes.begin(), show.materials[i].bytes.end(), t.materials.begin() + i * STORED_MATERIAL_BYTES);
    for (int i = 0; i < STORED_PRESETS; ++i)
        for (int k = 0; k < PRESET_VALUES; ++k)
            put16(t.presets, i < static_cast<int>(show.presets.size()) ? static_cast<uint16_t>(show.presets[i].s[k]) : 0);
    t.timeline = writeTimeline(show);
    t.textures = writeTextures(show);
    t.font = show.font;
    return t;
}

}  // namespace showlang
