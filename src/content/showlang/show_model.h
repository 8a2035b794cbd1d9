// A show as the compiler holds it: every stored value at its stored width, plus the author's names
// and where each record was written. Source text is parsed into it, raw tables are decoded into it,
// and both the table writer and the source printer read it, so a round trip goes through one model.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace showlang {

// Limits of the stored formats.
constexpr int MAX_SCENES = 64;
constexpr int MAX_OBJECTS = 255;
constexpr int MAX_MODIFIERS = 64;
constexpr int MAX_COMMANDS = 16;
constexpr int MAX_EVENTS = 255;
constexpr int PRESET_COUNT = 254;
constexpr int MATERIAL_COUNT = 255;
constexpr int TEXTURE_SLOTS = 256;
constexpr int MAX_TEXT = 35;
constexpr int FONT_BYTES = 1285;
constexpr int MATERIAL_BYTES = 16;
constexpr int EVENT_BYTES = 181;
constexpr int COMMAND_BYTES = 11;
constexpr int GRID_POINT_LIMIT = 54613;   // segU·segV of one mesh within the vertex array
constexpr int BOX_GRID_LIMIT = 9102;      // the same for the six faces of a box
constexpr int64_t STEP_STORAGE = 252LL << 20;  // bitmaps of one texture program
constexpr int PRESET_INITIAL = 254;        // keeps the start-up camera
constexpr int PRESET_SAVED = 255;          // the camera saved by the last view
constexpr uint8_t SLOT_FRAME_TARGET = 140; // 512 × 512 render target made after the programs
constexpr uint8_t SLOT_WHITE = 253;

struct SrcPos {
    std::string file;
    int line = 0;
    int column = 0;
};

struct Modifier {
    std::array<int16_t, 5> param{};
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

struct Material {
    std::string name;
    SrcPos where;
    std::array<uint8_t, MATERIAL_BYTES> bytes{};  // the stored record
};

// Offsets inside a stored material record.
enum MaterialByte : int {
    MAT_DIFFUSE = 0, MAT_SPECULAR = 3, MAT_AMBIENT = 6, MAT_POWER = 9, MAT_HEIGHT_TEX = 10,
    MAT_HEIGHT_AMOUNT = 11, MAT_STAGE1_OP = 12, MAT_STAGE1_TEX = 13, MAT_STAGE2_OP = 14, MAT_STAGE2_TEX = 15,
};

struct Preset {
    std::string name;
    SrcPos where;
    std::array<int16_t, 8> s{};  // scale·64, target xyz, eye xyz, roll in hundredths of a radian
};

struct Clock {  // minutes, seconds, milliseconds as stored; seconds and ms need not be normalised
    uint8_t minutes = 0, seconds = 0;
    uint16_t millis = 0;
    int64_t totalMs() const { return minutes * 60000LL + seconds * 1000LL + millis; }
};

struct Command {
    uint8_t kind = 0;
    Clock duration;
    std::array<uint8_t, 6> ops{};
    SrcPos where;
};

struct Event {
    Clock time;
    uint8_t commandCount = 0;                   // commands carried out; the rest are stored only
    std::array<Command, MAX_COMMANDS> commands{};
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
    int side() const { return sizeCode * 32; }
};

struct Show {
    std::vector<Scene> scenes;
    std::vector<Material> materials;  // up to 255; missing records are stored as zeros
    std::vector<Preset> presets;      // up to 254; missing presets are stored as zeros
    std::vector<Event> events;
    std::vector<Texture> textures;    // slot order; spare programs last
    std::vector<uint8_t> font;        // empty, or exactly 1285 bytes
    std::vector<std::string> pathNames;  // 256 entries, empty where unnamed
    int runTextureCount() const;
};

// The six raw tables, byte for byte as stored.
struct RawTables {
    std::vector<uint8_t> scenes, materials, presets, timeline, textures, font;
};

// The values a record takes where the source leaves a setting out.
Object defaultObject(uint8_t shape);
Material defaultMaterial();
Preset defaultPreset();

}  // namespace showlang
