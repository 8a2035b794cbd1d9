// Names the show language gives to stored codes that have no shared table elsewhere: blend modes,
// normal modes, texture-stage operations and slot modes. Shapes, texture opcodes, timeline commands
// and modifier kinds are named by their own subsystems' tables, which the compiler reads directly.
#pragma once
#include <cstdint>
#include <string_view>

#include "scene/scene_tables.h"
#include "scene/shape_traits.h"

namespace showlang {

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
