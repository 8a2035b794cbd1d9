// The built-in show: the arrays generated from showc's tables, handed to the player.
#include "content/builtin_show.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "content/show_tables.h"
#include "content/showlang/show_tables_format.h"

// The macro declares, for each named table, a byte array and its size, both defined with external
// linkage in another translation unit; the #undef keeps the macro name from spreading past these
// declarations.
#define BUILTIN_TABLE(name)                        \
    extern const uint8_t builtinShow_##name[];     \
    extern const size_t builtinShow_##name##Size;
BUILTIN_TABLE(scenes)
BUILTIN_TABLE(materials)
BUILTIN_TABLE(presets)
BUILTIN_TABLE(timeline)
BUILTIN_TABLE(textures)
BUILTIN_TABLE(font)
#undef BUILTIN_TABLE

namespace {

// Copies the bytes into a new vector, so showTables owns its own data and the linked-in arrays are
// never written.
std::vector<uint8_t> table(const uint8_t* bytes, size_t size) { return std::vector<uint8_t>(bytes, bytes + size); }

}  // namespace

// Overwrites all six tables at once, so whatever show showTables held before is replaced entirely.
void useBuiltinShow() {
    showTables.scenes = table(builtinShow_scenes, builtinShow_scenesSize);
    showTables.materials = table(builtinShow_materials, builtinShow_materialsSize);
    showTables.presets = table(builtinShow_presets, builtinShow_presetsSize);
    showTables.timeline = table(builtinShow_timeline, builtinShow_timelineSize);
    showTables.textures = table(builtinShow_textures, builtinShow_texturesSize);
    showTables.font = table(builtinShow_font, builtinShow_fontSize);
}

// Exit status: 0 when the tables were written, 2 when saveTablesDir returns Refused, 1 for any
// other failure, with its message printed to stderr.
int dumpBuiltinShow(const char* dir) {
    useBuiltinShow();
    std::string error;
    const showlang::SaveResult saved = showlang::saveTablesDir(dir, showTables, error);
    if (saved == showlang::SaveResult::Saved) return 0;
    std::fprintf(stderr, "vortelle: %s\n", error.c_str());
    return saved == showlang::SaveResult::Refused ? 2 : 1;
}
