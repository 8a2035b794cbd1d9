// A show as the compiler holds it: every stored value at its stored width, plus the author's names
// and where each record was written. Source text is parsed into it, raw tables are decoded into it,
// and both the table writer and the source printer read it, so a round trip goes through one model.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "content/scene_columns.h"
#include "content/table_format.h"
#include "mesh/mesh_builder.h"
#include "texgen/texture_programs.h"

namespace showlang {

struct SrcPos {
    std::string file;
    int line = 0;
    int column = 0;
};

struct Modifier {
    std::array<int16_t, MODIFIER_PARAM_COUNT> param{};
    uint8_t kind = 0;
    SrcPos where;
};

struct Object {
    std::string name;
    SrcPos where;
    std::array<int16_t, 3> pos{};
    std::array<int16_t, 3> size{};
    uint8_t shape = 0, segU = 0, segV = 0, texRepU = 1, texRepV = 1, matIdx = 0, texIdx = 0;
    uint8_t blend = 0, normMode = 0, linkObj = 0, linkMode = 0;
    std::vector<Modifier> modifiers;
};

struct Scene {
    std::string name;
    SrcPos where;
    std::vector<Object> objects;
};

// Where the model keeps the sizes and positions the scene stream's columns hold (content/scene_columns.h).
inline int16_t& vectorField(Object& o, ObjectVector vector, int axis) {
    return (vector == ObjectVector::Size ? o.size : o.pos)[static_cast<size_t>(axis)];
}
inline int16_t vectorField(const Object& o, ObjectVector vector, int axis) {
    return vectorField(const_cast<Object&>(o), vector, axis);
}

// How checks and warnings name an object: "object 'scene.object'".
inline std::string objectLabel(const Scene& s, const Object& o) { return "object '" + s.name + "." + o.name + "'"; }

struct Material {
    std::string name;
    SrcPos where;
    std::array<uint8_t, STORED_MATERIAL_BYTES> bytes{};  // the stored record
};

struct Preset {
    std::string name;
    SrcPos where;
    std::array<int16_t, PRESET_VALUES> s{};  // indexed by PresetValue
};

struct Clock {  // minutes, seconds, milliseconds as stored; seconds and ms need not be normalised
    uint8_t minutes = 0, seconds = 0;
    uint16_t millis = 0;
    int64_t totalMs() const { return minutes * 60000LL + seconds * 1000LL + millis; }
};

struct Command {
    uint8_t kind = 0;
    Clock duration;
    std::array<uint8_t, COMMAND_OPERANDS> ops{};
    SrcPos where;
};

struct Event {
    Clock time;
    uint8_t commandCount = 0;                   // commands carried out; the rest are stored only
    std::array<Command, COMMAND_SLOTS> commands{};
    int storedCommands = 0;                     // slots written in the source (≥ commandCount)
    SrcPos where;
};

struct TexInstruction {
    uint8_t opcode = 0;
    std::vector<uint8_t> operands;
    std::string text;  // TxtOut only, without its terminator
    SrcPos where;
};

struct Texture {
    std::string name;
    SrcPos where;
    bool emptyWithZero = false;     // empty program stored with stepCount 0 instead of 1
    uint8_t slotMode = 0;
    uint8_t sizeCode = 8;
    bool spare = false;             // stored after the programs that run; never run
    std::vector<TexInstruction> instructions;
    int side() const { return texSideOf(sizeCode); }
};

struct Show {
    std::vector<Scene> scenes;
    std::vector<Material> materials;  // up to 255; missing records are stored as zeros
    std::vector<Preset> presets;      // up to 254; missing presets are stored as zeros
    std::vector<Event> events;
    std::vector<Texture> textures;    // slot order; spare programs last
    std::vector<uint8_t> font;        // empty, or exactly FONT_TABLE_BYTES
    std::vector<std::string> pathNames;  // SPLINE_PATH_COUNT entries, empty where unnamed
    int runTextureCount() const;
};

// The values a record takes where the source leaves a setting out.
Object defaultObject(uint8_t shape);
Material defaultMaterial();
Preset defaultPreset();

}  // namespace showlang
