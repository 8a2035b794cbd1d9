// Model to stored bytes. Every value has one encoding: byte columns and kinds with a zero high byte,
// sizes and positions as high and low parts of 0-255, times as given. Decompile followed by build
// gives back the same bytes for tables in these encodings; the reader warns about any other.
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
// Positions carry a bias of 128 on the high part, so that high part 128 is the band around zero.
uint16_t biasedHighPart(int16_t v) { return static_cast<uint16_t>((highPart(v) + 128) & 0xFF); }

// The 23 columns of a scene, in stored order.
uint16_t column(const Object& o, int c) {
    switch (c) {
        case 0: return o.texRepU;
        case 1: return o.texRepV;
        case 2: return o.matIdx;
        case 3: return o.normMode;
        case 4: return o.segU;
        case 5: return o.segV;
        case 6: return highPart(o.size[0]);
        case 7: return lowPart(o.size[0]);
        case 8: return highPart(o.size[1]);
        case 9: return lowPart(o.size[1]);
        case 10: return highPart(o.size[2]);
        case 11: return lowPart(o.size[2]);
        case 12: return o.texIdx;
        case 13: return o.shape;
        case 14: return biasedHighPart(o.pos[0]);
        case 15: return lowPart(o.pos[0]);
        case 16: return biasedHighPart(o.pos[1]);
        case 17: return lowPart(o.pos[1]);
        case 18: return biasedHighPart(o.pos[2]);
        case 19: return lowPart(o.pos[2]);
        case 20: return o.blend;
        case 21: return o.linkObj;
        default: return o.linkMode;
    }
}

std::vector<uint8_t> writeScenes(const Show& show) {
    std::vector<uint8_t> out;
    put16(out, static_cast<uint16_t>(show.scenes.size()));
    for (const Scene& s : show.scenes) {
        put16(out, static_cast<uint16_t>(s.objects.size()));
        for (int c = 0; c < 23; ++c)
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

void putClock(std::vector<uint8_t>& out, const Clock& c) {
    out.push_back(c.minutes);
    out.push_back(c.seconds);
    put16(out, c.millis);
}

std::vector<uint8_t> writeTimeline(const Show& show) {
    std::vector<uint8_t> out;
    put32(out, static_cast<uint32_t>(show.events.size()));
    for (const Event& e : show.events) {
        putClock(out, e.time);
        out.push_back(e.commandCount);
        for (const Command& c : e.commands) {
            out.push_back(c.kind);
            putClock(out, c.duration);
            out.insert(out.end(), c.ops.begin(), c.ops.end());
        }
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

RawTables writeTables(const Show& show) {
    RawTables t;
    t.scenes = writeScenes(show);
    t.materials.assign(MATERIAL_COUNT * MATERIAL_BYTES, 0);
    for (size_t i = 0; i < show.materials.size(); ++i)
        std::copy(show.materials[i].bytes.begin(), show.materials[i].bytes.end(), t.materials.begin() + i * MATERIAL_BYTES);
    for (int i = 0; i < PRESET_COUNT; ++i)
        for (int k = 0; k < 8; ++k)
            put16(t.presets, i < static_cast<int>(show.presets.size()) ? static_cast<uint16_t>(show.presets[i].s[k]) : 0);
    t.timeline = writeTimeline(show);
    t.textures = writeTextures(show);
    t.font = show.font;
    return t;
}

}  // namespace showlang
