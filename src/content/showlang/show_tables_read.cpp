// Stored bytes to the model, for decompile and report. Refuses, with the file and byte offset, any
// table the writer could not have made, so that what it accepts always builds back byte for byte.
#include <algorithm>

#include "content/showlang/show_tables_format.h"
#include "texgen/opcode_table.h"

namespace showlang {

namespace {

struct DecodeError {
    std::string file;
    size_t offset;
    std::string message;
};

class Reader {
public:
    Reader(const std::vector<uint8_t>& data, const char* file) : data_(data), file_(file) {}
    [[noreturn]] void fail(const std::string& message) const { throw DecodeError{file_, pos_, message}; }
    [[noreturn]] void failAt(size_t offset, const std::string& message) const { throw DecodeError{file_, offset, message}; }
    size_t pos() const { return pos_; }
    size_t left() const { return data_.size() - pos_; }
    uint8_t u8(const char* what) {
        if (pos_ + 1 > data_.size()) fail(std::string("the table ends where ") + what + " was expected");
        return data_[pos_++];
    }
    uint16_t u16(const char* what) {
        if (pos_ + 2 > data_.size()) fail(std::string("the table ends where ") + what + " was expected");
        uint16_t v = static_cast<uint16_t>(data_[pos_] | (data_[pos_ + 1] << 8));
        pos_ += 2;
        return v;
    }
    uint32_t u32(const char* what) {
        uint32_t lo = u16(what);
        return lo | (static_cast<uint32_t>(u16(what)) << 16);
    }
    // A word that the writer makes from a value 0..max.
    uint16_t word(const char* what, uint16_t max = 255) {
        uint16_t v = u16(what);
        if (v > max) failAt(pos_ - 2, std::string(what) + " is " + std::to_string(v) + ", expected 0-" + std::to_string(max));
        return v;
    }

private:
    const std::vector<uint8_t>& data_;
    const char* file_;
    size_t pos_ = 0;
};

int16_t fromParts(uint16_t high, uint16_t low, bool biased) {
    uint16_t h = biased ? static_cast<uint16_t>((high + 128) & 0xFF) : high;
    return static_cast<int16_t>(static_cast<uint16_t>(h << 8 | low));
}

void readScenes(const std::vector<uint8_t>& data, Show& show) {
    Reader r(data, "scenes.bin");
    uint16_t count = r.word("the scene count", MAX_SCENES);
    show.scenes.resize(count);
    for (int s = 0; s < count; ++s) {
        Scene& scene = show.scenes[s];
        scene.name = "scene" + std::to_string(s);
        scene.where = {"scenes.bin", 0, 0};
        scene.objects.resize(r.word("an object count", MAX_OBJECTS));
        for (size_t i = 0; i < scene.objects.size(); ++i) scene.objects[i].name = "obj" + std::to_string(i);
        uint16_t cols[23][MAX_OBJECTS];
        for (int c = 0; c < 23; ++c)
            for (size_t i = 0; i < scene.objects.size(); ++i) cols[c][i] = r.word("an object column value");
        for (size_t i = 0; i < scene.objects.size(); ++i) {
            Object& o = scene.objects[i];
            auto b = [&](int c) { return static_cast<uint8_t>(cols[c][i]); };
            o.texRepU = b(0), o.texRepV = b(1), o.matIdx = b(2), o.normMode = b(3), o.segU = b(4), o.segV = b(5);
            for (int k = 0; k < 3; ++k) {
                o.size[k] = fromParts(cols[6 + 2 * k][i], cols[7 + 2 * k][i], false);
                o.pos[k] = fromParts(cols[14 + 2 * k][i], cols[15 + 2 * k][i], true);
            }
            o.texIdx = b(12), o.shape = b(13), o.blend = b(20), o.linkObj = b(21), o.linkMode = b(22);
            o.where = {"scenes.bin", 0, 0};
        }
    }
    for (Scene& scene : show.scenes)
        for (Object& o : scene.objects) {
            o.modifiers.resize(r.word("a modifier count", MAX_MODIFIERS));
            for (Modifier& m : o.modifiers) {
                for (int16_t& p : m.param) p = static_cast<int16_t>(r.u16("a modifier parameter"));
                m.kind = static_cast<uint8_t>(r.word("a modifier kind"));
                m.where = o.where;
            }
        }
    if (r.left()) r.fail("the stream goes on after the last modifier list");
}

Clock readClock(Reader& r) {
    Clock c;
    c.minutes = r.u8("minutes");
    c.seconds = r.u8("seconds");
    c.millis = r.u16("milliseconds");
    return c;
}

void readTimeline(const std::vector<uint8_t>& data, Show& show) {
    Reader r(data, "timeline.bin");
    uint32_t count = r.u32("the event count");
    if (count > MAX_EVENTS) r.failAt(0, "the event count is " + std::to_string(count) + ", expected 0-255");
    if (data.size() != 4 + count * EVENT_BYTES)
        r.failAt(data.size(), "expected " + std::to_string(4 + count * EVENT_BYTES) + " bytes for " +
                                  std::to_string(count) + " events, found " + std::to_string(data.size()));
    show.events.resize(count);
    for (Event& e : show.events) {
        e.where = {"timeline.bin", 0, 0};
        e.time = readClock(r);
        e.commandCount = r.u8("a command count");
        if (e.commandCount > MAX_COMMANDS) r.failAt(r.pos() - 1, "a command count above 16");
        e.storedCommands = e.commandCount;
        for (int i = 0; i < MAX_COMMANDS; ++i) {
            Command& c = e.commands[i];
            c.where = e.where;
            c.kind = r.u8("a command");
            c.duration = readClock(r);
            for (uint8_t& op : c.ops) op = r.u8("an operand");
            bool blank = c.kind == 0 && c.duration.totalMs() == 0 && c.ops == std::array<uint8_t, 6>{};
            if (!blank) e.storedCommands = std::max(e.storedCommands, i + 1);
        }
    }
}

void readTextures(const std::vector<uint8_t>& data, Show& show) {
    Reader whole(data, "textures.bin");
    const size_t tail = 1 + 4 + TEX_OPCODE_COUNT * 4;
    if (data.size() < tail) whole.failAt(0, "too short for the program count and the operand-count table");
    const size_t streamEnd = data.size() - tail;
    if (data[streamEnd] != 0) whole.failAt(streamEnd, "expected the zero byte after the program stream");
    std::vector<uint8_t> rest(data.begin() + static_cast<long>(streamEnd) + 1, data.end());
    Reader r2(rest, "textures.bin");
    uint32_t programCount = r2.u32("the program count");
    for (int i = 0; i < TEX_OPCODE_COUNT; ++i)
        if (r2.u32("an operand count") != TEX_OP_ARG_COUNT[i])
            whole.failAt(streamEnd + 5 + i * 4, "operand count of opcode " + std::to_string(i) + " differs from the engine's");
    std::vector<uint8_t> stream(data.begin(), data.begin() + static_cast<long>(streamEnd));
    Reader r(stream, "textures.bin");
    while (r.left()) {
        Texture t;
        t.name = "tex" + std::to_string(show.textures.size());
        t.where = {"textures.bin", 0, 0};
        uint8_t steps = r.u8("a step count");
        t.emptyWithZero = steps == 0;
        t.slotMode = r.u8("a slot mode");
        t.sizeCode = r.u8("a size code");
        for (int k = 1; k < steps; ++k) {
            TexInstruction ins;
            ins.where = t.where;
            size_t at = r.pos();
            ins.opcode = r.u8("an opcode");
            if (ins.opcode >= TEX_OPCODE_COUNT) r.failAt(at, "opcode " + std::to_string(ins.opcode) + " is not 0-61");
            for (uint32_t n = 0; n < TEX_OP_ARG_COUNT[ins.opcode]; ++n) ins.operands.push_back(r.u8("an operand"));
            if (ins.opcode == TEX_OP_TXTOUT)
                for (uint8_t c; (c = r.u8("the end of a TxtOut text")) != 0;) ins.text += static_cast<char>(c);
            t.instructions.push_back(std::move(ins));
        }
        show.textures.push_back(std::move(t));
    }
    if (programCount < 2 || programCount - 2 > show.textures.size())
        whole.failAt(streamEnd + 1, "the program count is " + std::to_string(programCount) + ", expected 2 to " +
                                        std::to_string(show.textures.size() + 2) + " (programs + 2)");
    for (size_t i = programCount - 2; i < show.textures.size(); ++i) show.textures[i].spare = true;
}

}  // namespace

bool readTables(const RawTables& tables, Show& show, Diagnostics& diags) {
    show = Show{};
    show.pathNames.resize(256);
    try {
        readScenes(tables.scenes, show);
        Reader m(tables.materials, "materials.bin");
        if (tables.materials.size() != MATERIAL_COUNT * MATERIAL_BYTES)
            m.failAt(tables.materials.size(), "expected 4080 bytes (255 records of 16)");
        show.materials.resize(MATERIAL_COUNT);
        for (int i = 0; i < MATERIAL_COUNT; ++i) {
            show.materials[i].name = "mat" + std::to_string(i);
            std::copy_n(tables.materials.begin() + i * MATERIAL_BYTES, MATERIAL_BYTES, show.materials[i].bytes.begin());
        }
        Reader p(tables.presets, "presets.bin");
        if (tables.presets.size() != PRESET_COUNT * 16) p.failAt(tables.presets.size(), "expected 4064 bytes (254 presets of 16)");
        show.presets.resize(PRESET_COUNT);
        for (Preset& preset : show.presets) {
            preset.name = "cam" + std::to_string(&preset - show.presets.data());
            for (int16_t& v : preset.s) v = static_cast<int16_t>(p.u16("a preset value"));
        }
        readTimeline(tables.timeline, show);
        readTextures(tables.textures, show);
        if (!tables.font.empty() && tables.font.size() != FONT_BYTES) {
            Reader f(tables.font, "font.bin");
            f.failAt(tables.font.size(), "expected 1285 bytes");
        }
        show.font = tables.font;
    } catch (const DecodeError& e) {
        diags.error({e.file, 0, 0}, "at byte " + std::to_string(e.offset) + ": " + e.message);
        return false;
    }
    return true;
}

}  // namespace showlang
