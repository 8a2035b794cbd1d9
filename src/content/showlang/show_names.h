// Names the show language gives to stored codes that have no shared table elsewhere: shapes, blend
// modes, normal modes and texture-stage operations. Texture opcodes, timeline commands and modifier
// kinds are named by their own subsystems' tables, which the compiler reads directly.
#pragma once
#include <cstdint>
#include <string_view>

namespace showlang {

enum class ShapeKind : uint8_t { Mesh, Light, Command, None };

struct ShapeInfo {
    const char* name;     // null for codes without a name (24, 29, 30 and 32-255)
    ShapeKind kind;
    bool heightMapped;    // reads the material's height texture, one texel per grid point
    bool box;             // six face grids
};

constexpr int SHAPE_NAME_COUNT = 32;
constexpr uint8_t SHAPE_VIEW_CODE = 20;
constexpr uint8_t SHAPE_KEY_CURVE_CODE = 31;
constexpr uint8_t SHAPE_GRAB_FRAME_CODE = 19;
extern const ShapeInfo SHAPES[SHAPE_NAME_COUNT];
ShapeInfo shapeInfo(int code);  // codes past the table have no name and no kind

// Small name tables: index = stored value.
struct NameTable {
    const char* const* names;
    int count;
    int find(std::string_view name) const;  // -1 when absent
    const char* name(int value) const;      // null past the table
};
extern const NameTable BLEND_NAMES;      // 0..6
extern const NameTable NORMAL_NAMES;     // 0..5
extern const NameTable STAGE_OP_NAMES;   // 0..11
extern const NameTable SLOT_MODE_NAMES;  // 0..2

}  // namespace showlang
