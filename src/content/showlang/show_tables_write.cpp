// Model to stored bytes. Every value has one encoding: byte columns and kinds with a zero high byte,
// sizes and positions as high and low parts of 0-255, times as given. Decompile followed by build
// gives back the same bytes for tables in these encodings; the reader warns about any other.
#include <algorithm>

#include "content/showlang/show_tables_format.h"
#include "platform/little_endian.h"
#include "texgen/texture_programs.h"

namespace showlang {

namespace {

// Lays out the scene count, then for each scene its object count and its columns column by column
// (every object's column 0, then every object's column 1), then, after all scenes, each object's
// modifier list in the same scene and object order; readScenes walks the bytes in exactly this
// order.
std::vector<uint8_t> writeScenes(const Show& show) {
    std::vector<uint8_t> out;
    appendLe16(out, static_cast<uint16_t>(show.scenes.size()));
    for (const Scene& s : show.scenes) {
        appendLe16(out, static_cast<uint16_t>(s.objects.size()));
        for (int c = 0; c < SCENE_COLUMNS; ++c)
            for (const Object& o : s.objects) appendLe16(out, storedSceneColumn(o, c));
    }
    for (const Scene& s : show.scenes)
        for (const Object& o : s.objects) {
            appendLe16(out, static_cast<uint16_t>(o.modifiers.size()));
            for (const Modifier& m : o.modifiers) {
                for (int16_t p : m.param) appendLe16(out, static_cast<uint16_t>(p));
                // The reader keeps only this word's low byte and warns on any high byte.
                appendLe16(out, m.kind);
            }
        }
    return out;
}

// The event in the timeline's own record, which encodes it.
TimelineEvent storedEvent(const Event& e) {
    // Every command slot is copied, those past commandCount included; eventOf keeps such slots as
    // stored, so decoded events encode back to the same bytes.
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
    // readTimeline loads only the low byte of this word, so only counts up to 255 read back as the
    // same events.
    appendLe32(out, static_cast<uint32_t>(show.events.size()));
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
        // The step count byte is instructions + 1, so three instructions store 4; an empty program
        // stores 1, or 0 when emptyWithZero records that its tables held 0.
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
    // Materials and presets the show does not declare stay zero records at the end of their
    // full-size tables; dropPadding leaves them out again on reading.
    t.materials.assign(MATERIALS_TABLE_BYTES, 0);
    for (size_t i = 0; i < show.materials.size(); ++i)
        std::copy(show.materials[i].bytes.begin(), show.materials[i].bytes.end(), t.materials.begin() + i * STORED_MATERIAL_BYTES);
    for (int i = 0; i < STORED_PRESETS; ++i)
        for (int k = 0; k < PRESET_VALUES; ++k)
            appendLe16(t.presets, i < static_cast<int>(show.presets.size()) ? static_cast<uint16_t>(show.presets[i].s[k]) : 0);
    t.timeline = writeTimeline(show);
    t.textures = writeTextures(show);
    t.font = show.font;
    return t;
}

}  // namespace showlang
