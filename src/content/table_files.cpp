#include "content/table_files.h"

#include <iterator>

#include "scene/scene_tables.h"
#include "content/table_format.h"
#include "sequence/timeline.h"
#include "texgen/opcode_table.h"
#include "texgen/texture_programs.h"

namespace {

// Every scene full (64 scenes of 255 objects) and every object with a full modifier list.
constexpr size_t SCENE_COLUMNS_BYTES = 2 + static_cast<size_t>(MAX_OBJECTS) * SCENE_COLUMNS * 2;
constexpr size_t MODIFIER_LIST_BYTES = 2 + static_cast<size_t>(MODIFIER_SLOTS) * MODIFIER_ENTRY_WORDS * 2;
constexpr size_t MAX_SCENE_STREAM_BYTES =
    2 + SCENE_COUNT * SCENE_COLUMNS_BYTES + static_cast<size_t>(SCENE_COUNT) * MAX_OBJECTS * MODIFIER_LIST_BYTES;

constexpr size_t MAX_TIMELINE_BYTES = STORED_TIMELINE_HEADER_BYTES + static_cast<size_t>(MAX_EVENTS) * STORED_EVENT_BYTES;

// The longest programs that run: 256 of them, each with 254 instructions of an opcode, seven
// operands and a text of 35 characters and its zero. Programs past those that run (spare ones,
// which the player never reads but the compiler keeps) are allowed as many bytes again.
constexpr size_t LONGEST_INSTRUCTION_BYTES = 1 + TEX_MAX_OPERANDS + TEX_MAX_TEXT_CHARS + 1;
constexpr size_t LONGEST_PROGRAM_BYTES = 3 + TEX_MAX_INSTRUCTIONS * LONGEST_INSTRUCTION_BYTES;
constexpr size_t MAX_TEXTURE_TABLE_BYTES = 2 * TEX_MAX_PROGRAMS * LONGEST_PROGRAM_BYTES + TEX_TABLE_TAIL_BYTES;

}  // namespace

// The build (content/table_names.cmake) and fuzz/pack_tables.py read each table's name and whether it
// is optional from these rows: keep one row to a line, starting {"name.bin", &ShowTables::name, false,
const TableFile TABLE_FILES[] = {
    {"scenes.bin", &ShowTables::scenes, false, {MAX_SCENE_STREAM_BYTES, "a scene stream"}},
    {"materials.bin", &ShowTables::materials, false, {MATERIALS_TABLE_BYTES, "a material table"}},
    {"presets.bin", &ShowTables::presets, false, {PRESETS_TABLE_BYTES, "a camera preset table"}},
    {"timeline.bin", &ShowTables::timeline, false, {MAX_TIMELINE_BYTES, "a timeline"}},
    {"textures.bin", &ShowTables::textures, false, {MAX_TEXTURE_TABLE_BYTES, "a texture table"}},
    {"font.bin", &ShowTables::font, true, {FONT_TABLE_BYTES, "a font"}},
};

static_assert(std::size(TABLE_FILES) == TABLE_FILE_COUNT);

std::vector<uint8_t>& tableOf(ShowTables& tables, int i) { return tables.*TABLE_FILES[i].table; }
const std::vector<uint8_t>& tableOf(const ShowTables& tables, int i) { return tables.*TABLE_FILES[i].table; }

bool readShowTables(const std::string& dir, ShowTables& tables, std::string& error) {
    for (int i = 0; i < TABLE_FILE_COUNT; ++i) {
        const TableFile& file = TABLE_FILES[i];
        const FileRead result = readRegularFile(dir + "/" + file.name, file.limit, tableOf(tables, i), error);
        if (result == FileRead::Missing && file.optional) continue;
        if (result != FileRead::Ok) return false;
    }
    error.clear();
    return true;
}
