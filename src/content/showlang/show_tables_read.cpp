// Stored bytes to the model, for decompile and report. The words are read as the player loads
// them: a value kept in a word's low byte ignores the high byte, high parts count modulo 256, low
// parts are added modulo 65536, and bytes after the last list or event are not read. What loads the
// same as another encoding is accepted with a warning naming the file and byte offset, because the
// writer then builds other bytes for the same show; what the player refuses is refused here too.
#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "content/showlang/show_tables_format.h"
#include "platform/little_endian.h"
#include "texgen/opcode_table.h"
#include "texgen/texture_programs.h"
#include "sequence/paths.h"

namespace showlang {

namespace {

struct DecodeError {
    std::string file;
    size_t offset;
    std::string message;
};

std::string hex(unsigned value, int digits) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%0*X", digits, value);
    return text;
}

class Reader {
public:
    Reader(const std::vector<uint8_t>& data, const char* file, Diagnostics& diags) : data_(data), file_(file), diags_(diags) {}
    [[noreturn]] void fail(const std::string& message) const { throw DecodeError{file_, pos_, message}; }
    [[noreturn]] void failAt(size_t offset, const std::string& message) const { throw DecodeError{file_, offset, message}; }
    void warnAt(size_t offset, const std::string& message) const {
        diags_.warn({file_, 0, 0}, "at byte " + std::to_string(offset) + ": " + message);
    }
    size_t pos() const { return pos_; }
    size_t left() const { return data_.size() - pos_; }
    uint8_t u8(const char* what) {
        if (pos_ + 1 > data_.size()) fail(std::string("the table ends where ") + what + " was expected");
        return data_[pos_++];
    }
    uint16_t u16(const char* what) {
        if (pos_ + 2 > data_.size()) fail(std::string("the table ends where ") + what + " was expected");
        const uint16_t v = readLe16(data_.data() + pos_);
        pos_ += 2;
        return v;
    }
    uint32_t u32(const char* what) {
        const size_t at = pos_;
        u16(what), u16(what);  // each half fails where the table ends
        return readLe32(data_.data() + at);
    }
    // A word of which only the low byte is loaded; `kind` names the value in the warning ("count 3").
    uint8_t lowByte(const char* what, const char* kind = "value") {
        const uint16_t w = u16(what);
        const uint8_t value = static_cast<uint8_t>(w & 0xFF);
        if (w >> 8)
            warnAt(pos_ - 2, std::string(what) + " word " + hex(w, 4) + " has high byte " + std::to_string(w >> 8) +
                                 ", ignored (" + kind + " " + std::to_string(value) + ")");
        return value;
    }

private:
    const std::vector<uint8_t>& data_;
    const char* file_;
    Diagnostics& diags_;
    size_t pos_ = 0;
};

// The stored words of one 16-bit field: a high part (a size's, or a position's with its bias) and a
// low part added to it.
struct Parts {
    uint16_t high, low;
    size_t highAt, lowAt;
};

void warnParts(const Reader& r, const Parts& p, bool biased, const char* field, int16_t value) {
    if (p.high >> 8)
        r.warnAt(p.highAt, std::string("the high part word ") + hex(p.high, 4) + " of " + field + " has high byte " +
                               std::to_string(p.high >> 8) + ", ignored (" + field + " " + std::to_string(value) + ")");
    if (p.low > 0xFF) {
        const uint16_t u = static_cast<uint16_t>(value);
        const unsigned high = biased ? ((u >> 8) + POSITION_HIGH_BIAS) & 0xFF : u >> 8;
        r.warnAt(p.lowAt, std::string("the low part word ") + hex(p.low, 4) + " of " + field + " is above 255 and adds " +
                              "to the high part (" + field + " " + std::to_string(value) + ", built back as high part " +
                              std::to_string(high) + ", low part " + std::to_string(u & 0xFF) + ")");
    }
}

void readObjectColumns(Reader& r, Scene& scene) {
    const size_t n = scene.objects.size();
    uint16_t words[SCENE_COLUMNS][MAX_OBJECTS];
    size_t at[SCENE_COLUMNS][MAX_OBJECTS];
    for (int c = 0; c < SCENE_COLUMNS; ++c)
        for (size_t i = 0; i < n; ++i) at[c][i] = r.pos(), words[c][i] = r.u16("an object column value");
    for (size_t i = 0; i < n; ++i) {
        Object& o = scene.objects[i];
        o.where = {"scenes.bin", 0, 0};
        for (int c = 0; c < SCENE_COLUMNS; ++c) loadSceneColumn(o, c, words[c][i]);
        // Warnings number columns from 1, as the language reference does.
        for (int c = 0; c < SCENE_COLUMNS; ++c) {
            const uint16_t w = words[c][i];
            if (SCENE_COLUMN_FIELDS<Object>[c].part == ColumnPart::Byte && w >> 8)
                r.warnAt(at[c][i], "the column " + std::to_string(c + 1) + " word " + hex(w, 4) + " of object " +
                                       std::to_string(i) + " has high byte " + std::to_string(w >> 8) +
                                       ", ignored (value " + std::to_string(w & 0xFF) + ")");
        }
        // Then the high and low parts, axis by axis: the size, then the position.
        for (int axis = 0; axis < 3; ++axis)
            for (int c = 0; c < SCENE_COLUMNS; ++c) {
                const SceneColumnField<Object>& field = SCENE_COLUMN_FIELDS<Object>[c];
                if (!isHighPart(field.part) || field.axis != axis) continue;
                const Parts p{words[c][i], words[c + 1][i], at[c][i], at[c + 1][i]};
                warnParts(r, p, field.part == ColumnPart::BiasedHigh, field.name, vectorField(o, field.vector, axis));
            }
    }
}

void readScenes(const std::vector<uint8_t>& data, Show& show, Diagnostics& diags) {
    Reader r(data, "scenes.bin", diags);
    const uint16_t countWord = r.u16("the scene count");
    const int stored = static_cast<int16_t>(countWord);
    if (stored > SCENE_COUNT) r.failAt(0, "the scene count is " + std::to_string(stored) + ", expected at most " + std::to_string(SCENE_COUNT));
    if (stored < 0) r.warnAt(0, "the scene count word " + hex(countWord, 4) + " is negative (" + std::to_string(stored) + "), so no scene is loaded");
    show.scenes.resize(static_cast<size_t>(std::max(stored, 0)));
    for (size_t s = 0; s < show.scenes.size(); ++s) {
        Scene& scene = show.scenes[s];
        scene.name = "scene" + std::to_string(s);
        scene.where = {"scenes.bin", 0, 0};
        scene.objects.resize(r.lowByte("the object count", "count"));
        for (size_t i = 0; i < scene.objects.size(); ++i) scene.objects[i].name = "obj" + std::to_string(i);
        readObjectColumns(r, scene);
    }
    for (Scene& scene : show.scenes)
        for (Object& o : scene.objects) {
            const size_t at = r.pos();
            const uint8_t count = r.lowByte("the modifier count", "count");
            if (count > MODIFIER_SLOTS) r.failAt(at, "a modifier count of " + std::to_string(count) + ", expected at most " + std::to_string(MODIFIER_SLOTS));
            o.modifiers.resize(count);
            for (Modifier& m : o.modifiers) {
                for (int16_t& p : m.param) p = static_cast<int16_t>(r.u16("a modifier parameter"));
                m.kind = r.lowByte("the modifier kind", "kind");
                m.where = o.where;
            }
        }
    if (r.left()) r.warnAt(r.pos(), std::to_string(r.left()) + " bytes after the last modifier list are not read, ignored");
}

Clock clockOf(uint8_t minutes, uint8_t seconds, uint16_t millis) {
    Clock c;
    c.minutes = minutes;
    c.seconds = seconds;
    c.millis = millis;
    return c;
}

// One event as the timeline decodes it, with the slots past its count kept as stored.
Event eventOf(const TimelineEvent& stored) {
    Event e;
    e.where = {"timeline.bin", 0, 0};
    e.time = clockOf(stored.minutes, stored.seconds, stored.milliseconds);
    e.commandCount = stored.commandCount;
    e.storedCommands = e.commandCount;
    for (int i = 0; i < COMMAND_SLOTS; ++i) {
        const TimelineCommand& s = stored.commands[i];
        Command& c = e.commands[i];
        c.where = e.where;
        c.kind = s.kind;
        c.duration = clockOf(s.durMinutes, s.durSeconds, s.durMilliseconds);
        c.ops = {s.op1, s.op2, s.op3, s.op4, s.op5, s.op6};
        bool blank = c.kind == 0 && c.duration.totalMs() == 0 && c.ops == std::array<uint8_t, COMMAND_OPERANDS>{};
        if (!blank) e.storedCommands = std::max(e.storedCommands, i + 1);
    }
    return e;
}

void readTimeline(const std::vector<uint8_t>& data, Show& show, Diagnostics& diags) {
    Reader r(data, "timeline.bin", diags);
    const uint32_t countWord = r.u32("the event count");
    const uint32_t count = countWord & 0xFF;
    if (countWord >> 8)
        r.warnAt(0, "the event count " + hex(countWord, 8) + " has high bytes " + hex(countWord >> 8, 6) +
                        ", ignored (count " + std::to_string(count) + ")");
    const size_t needed = STORED_TIMELINE_HEADER_BYTES + count * STORED_EVENT_BYTES;
    if (data.size() < needed)
        r.failAt(data.size(), "expected " + std::to_string(needed) + " bytes for " + std::to_string(count) + " events, found " +
                                  std::to_string(data.size()));
    if (data.size() > needed)
        r.warnAt(needed, std::to_string(data.size() - needed) + " bytes after the last event are not read, ignored");
    for (uint32_t k = 0; k < count; ++k) {
        const size_t at = STORED_TIMELINE_HEADER_BYTES + k * STORED_EVENT_BYTES;
        show.events.push_back(eventOf(decodeStoredEvent(data.data() + at)));
        if (show.events.back().commandCount > COMMAND_SLOTS)
            r.failAt(at + EVENT_AT_COMMAND_COUNT, "a command count above " + std::to_string(COMMAND_SLOTS));
    }
}

// The reader's words for what the walk found missing or out of range. The walk takes texts of any
// length: the show check reports those over 35 characters with the rest of the show's faults.
std::string streamFault(const TexStreamWalker& walk, const std::vector<uint8_t>& data) {
    static const char* const HEADER_BYTES[] = {"a step count", "a slot mode", "a size code"};
    if (walk.fault() == TexStreamFault::OpcodeRange)
        return "opcode " + std::to_string(data[walk.faultOffset()]) + " is not 0-" + std::to_string(TEX_OPCODE_COUNT - 1);
    const char* missing = walk.fault() == TexStreamFault::Header     ? HEADER_BYTES[walk.faultOffset() - walk.offset()]
                          : walk.fault() == TexStreamFault::Operands ? "an operand"
                          : walk.fault() == TexStreamFault::TextEnd  ? "the end of a TxtOut text"
                                                                     : "an opcode";
    return std::string("the table ends where ") + missing + " was expected";
}

Texture readProgram(TexStreamWalker& walk, const Reader& whole, const std::vector<uint8_t>& data, size_t index) {
    Texture t;
    t.name = "tex" + std::to_string(index);
    t.where = {"textures.bin", 0, 0};
    TexProgramHeader header;
    if (!walk.readHeader(header)) whole.failAt(walk.faultOffset(), streamFault(walk, data));
    t.emptyWithZero = header.stepCount == 0;
    t.slotMode = header.slotMode;
    t.sizeCode = header.sizeCode;
    for (uint32_t k = 0; k < header.instructions(); ++k) {
        TexInstructionView view;
        if (!walk.readInstruction(view)) whole.failAt(walk.faultOffset(), streamFault(walk, data));
        TexInstruction ins;
        ins.where = t.where;
        ins.opcode = view.opcode;
        ins.operands.assign(view.operands, view.operands + view.operandCount);
        if (view.text) ins.text.assign(view.text, view.textLength);
        t.instructions.push_back(std::move(ins));
    }
    return t;
}

void readTextures(const std::vector<uint8_t>& data, Show& show, Diagnostics& diags) {
    Reader whole(data, "textures.bin", diags);
    TexProgramTable table;
    if (!splitTextureTable(data.data(), data.size(), table))
        whole.failAt(0, "too short for the program count and the operand-count table");
    const size_t streamEnd = table.streamSize;
    if (data[streamEnd] != 0) whole.failAt(streamEnd, "expected the zero byte after the program stream");
    for (int i = 0; i < TEX_OPCODE_COUNT; ++i)
        if (table.opArgCount[i] != TEX_OPS[i].operandCount)
            whole.failAt(streamEnd + 5 + i * 4, "operand count of opcode " + std::to_string(i) + " differs from the engine's");
    const uint32_t programCount = table.texProgramCount;
    // The player runs programCount - 2 programs, none for a count below 2.
    if (programCount < 2)
        whole.warnAt(streamEnd + 1, "the program count " + std::to_string(programCount) +
                                        " is below 2, so no program runs (built back as 2)");
    TexStreamWalker walk(table.stream, streamEnd, table.opArgCount, SIZE_MAX);
    for (size_t k = 0; k < table.programsRun(); ++k) {
        if (walk.atEnd())
            whole.failAt(streamEnd + 1, "the program count is " + std::to_string(programCount) + ", expected 2 to " +
                                            std::to_string(show.textures.size() + 2) + " (programs + 2)");
        show.textures.push_back(readProgram(walk, whole, data, k));
    }
    // Spare programs follow; the player never reads them, so bytes that are not whole programs are
    // dropped with a warning rather than refused.
    while (!walk.atEnd()) {
        const size_t at = walk.offset();
        try {
            show.textures.push_back(readProgram(walk, whole, data, show.textures.size()));
            show.textures.back().spare = true;
        } catch (const DecodeError&) {
            whole.warnAt(at, std::to_string(streamEnd - at) + " bytes after the programs that run are not whole "
                                                              "programs, ignored");
            break;
        }
    }
}

}  // namespace

namespace {

// The writer stores materials and presets a show does not declare as zeros, so the all-zero records
// at the end of each table were never written by an author: the model leaves them out, as a parsed
// source does, and the report counts the same for a source and its tables.
void dropPadding(Show& show) {
    auto zeroMaterial = [](const Material& m) {
        for (uint8_t b : m.bytes)
            if (b) return false;
        return true;
    };
    auto zeroPreset = [](const Preset& p) {
        for (int16_t v : p.s)
            if (v) return false;
        return true;
    };
    while (!show.materials.empty() && zeroMaterial(show.materials.back())) show.materials.pop_back();
    while (!show.presets.empty() && zeroPreset(show.presets.back())) show.presets.pop_back();
}

}  // namespace

bool readTables(const ShowTables& tables, Show& show, Diagnostics& diags) {
    show = Show{};
    show.pathNames.resize(SPLINE_PATH_COUNT);
    try {
        readScenes(tables.scenes, show, diags);
        Reader m(tables.materials, "materials.bin", diags);
        if (tables.materials.size() != MATERIALS_TABLE_BYTES)
            m.failAt(tables.materials.size(), "expected " + std::to_string(MATERIALS_TABLE_BYTES) + " bytes (" + std::to_string(STORED_MATERIALS) +
                                                  " records of " + std::to_string(STORED_MATERIAL_BYTES) + ")");
        show.materials.resize(STORED_MATERIALS);
        for (int i = 0; i < STORED_MATERIALS; ++i) {
            show.materials[i].name = "mat" + std::to_string(i);
            std::copy_n(tables.materials.begin() + i * STORED_MATERIAL_BYTES, STORED_MATERIAL_BYTES, show.materials[i].bytes.begin());
        }
        Reader p(tables.presets, "presets.bin", diags);
        if (tables.presets.size() != PRESETS_TABLE_BYTES)
            p.failAt(tables.presets.size(), "expected " + std::to_string(PRESETS_TABLE_BYTES) + " bytes (" + std::to_string(STORED_PRESETS) +
                                                " presets of " + std::to_string(STORED_PRESET_BYTES) + ")");
        show.presets.resize(STORED_PRESETS);
        for (Preset& preset : show.presets) {
            preset.name = "cam" + std::to_string(&preset - show.presets.data());
            for (int16_t& v : preset.s) v = static_cast<int16_t>(p.u16("a preset value"));
        }
        dropPadding(show);
        readTimeline(tables.timeline, show, diags);
        readTextures(tables.textures, show, diags);
        if (!tables.font.empty() && tables.font.size() != FONT_TABLE_BYTES) {
            Reader f(tables.font, "font.bin", diags);
            f.failAt(tables.font.size(), "expected " + std::to_string(FONT_TABLE_BYTES) + " bytes");
        }
        show.font = tables.font;
    } catch (const DecodeError& e) {
        diags.error({e.file, 0, 0}, "at byte " + std::to_string(e.offset) + ": " + e.message);
        return false;
    }
    return true;
}

}  // namespace showlang
