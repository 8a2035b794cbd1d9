/*
 * Checks raw tables before they are loaded. The scene stream is walked in the loader's order,
 * every scene's columns first and then every object's modifier list, with SceneWalk carrying the
 * offset and the per-scene object counts the second pass needs. The material, preset and font
 * tables must have an exact size, and every timeline event must fit and name only scenes below
 * SCENE_COUNT. Each check stops at the first problem, and fail writes a message naming the file,
 * the byte offset and what was expected.
 */
#include "content/table_check.h"

#include <cstdarg>
#include <cstdio>

#include "scene/scene_tables.h"
#include "content/table_format.h"
#include "sequence/timeline.h"

namespace {

// Formats the expectation into 200 bytes and the whole message into 300; vsnprintf and snprintf
// cut longer text short. It returns false unconditionally, so callers can return its result
// directly.
[[gnu::format(printf, 4, 5)]] bool fail(std::string& error, const char* file, size_t offset, const char* format, ...) {
    char expected[200];
    va_list args;
    va_start(args, format);
    std::vsnprintf(expected, sizeof expected, format, args);
    va_end(args);
    char text[300];
    std::snprintf(text, sizeof text, "%s offset %zu: expected %s", file, offset, expected);
    error = text;
    return false;
}

constexpr const char* SCENES = "scenes.bin";

// Walks the stream exactly as the loader reads it.
struct SceneWalk {
    const uint8_t* data;
    size_t size;
    size_t offset = 0;
    int sceneCount = 0;
    // Filled by checkSceneColumns and read by the modifier pass in checkSceneStream; masking to
    // the low byte keeps each count at 255 or below.
    uint8_t objectCount[SCENE_COUNT] = {};

    bool has(size_t bytes) const { return offset + bytes <= size; }
    uint16_t word(size_t at) const { return tableWord(data, size, at); }
};

bool checkSceneColumns(SceneWalk& w, int s, std::string& error) {
    if (!w.has(2)) return fail(error, SCENES, w.offset, "the object count of scene %d (2 bytes), found the end of the table", s);
    // Only the low byte counts: a high byte is ignored as the loader ignores it.
    const unsigned n = w.word(w.offset) & 0xFFu;
    w.objectCount[s] = static_cast<uint8_t>(n);
    w.offset += 2;
    // The columns lie one after another, each holding one word per object, so a column is n * 2
    // bytes long.
    const size_t columnBytes = static_cast<size_t>(n) * 2;
    if (!w.has(columnBytes * SCENE_COLUMNS))
        return fail(error, SCENES, w.offset, "%d columns of %u words for scene %d (%zu bytes), found %zu bytes",
                    SCENE_COLUMNS, n, s, columnBytes * SCENE_COLUMNS, w.size - w.offset);
    for (unsigned i = 0; i < n; ++i) {
        // Object i's word in column k lies k * columnBytes + i * 2 bytes past the columns' start;
        // with n = 3, column k starts 6k bytes in.
        const size_t linkObjAt = w.offset + COL_LINK_OBJ * columnBytes + i * 2;
        const size_t linkModeAt = w.offset + COL_LINK_MODE * columnBytes + i * 2;
        const unsigned linkObj = w.word(linkObjAt) & 0xFF, linkMode = w.word(linkModeAt) & 0xFF;
        // The link target is checked only when the link mode is not zero, and then it must be
        // below this scene's own object count.
        if (linkMode != 0 && linkObj >= n)
            return fail(error, SCENES, linkObjAt,
                        "a linked object below the scene's object count %u for object %u of scene %d (link mode %u), found %u",
                        n, i, s, linkMode, linkObj);
    }
    w.offset += columnBytes * SCENE_COLUMNS;
    return true;
}

bool checkModifierList(SceneWalk& w, int s, int i, std::string& error) {
    if (!w.has(2))
        return fail(error, SCENES, w.offset, "the modifier count of object %d of scene %d (2 bytes), found the end of the table", i, s);
    const unsigned count = w.word(w.offset) & 0xFFu;  // the low byte is the count
    // A count above MODIFIER_SLOTS is refused before any entry bytes are skipped.
    if (count > MODIFIER_SLOTS)
        return fail(error, SCENES, w.offset, "a modifier count of at most %d for object %d of scene %d, found %u", MODIFIER_SLOTS, i, s, count);
    w.offset += 2;
    // Each entry is MODIFIER_ENTRY_WORDS words long; the entries are only skipped, and their
    // contents are not checked.
    const size_t bytes = static_cast<size_t>(count) * MODIFIER_ENTRY_WORDS * 2;
    if (!w.has(bytes))
        return fail(error, SCENES, w.offset, "%u modifier entries of %d bytes for object %d of scene %d, found %zu bytes", count, MODIFIER_ENTRY_WORDS * 2,
                    i, s, w.size - w.offset);
    w.offset += bytes;
    return true;
}

// Operands that name a scene, per command code (bit k: operand op(k+1)); scenes index a 64-entry table.
constexpr uint8_t SCENE_OPERANDS[COMMAND_CODE_COUNT] = {
    0x01, 0, 0, 0, 0x05, 0x05, 0x01, 0x02, 0x01, 0, 0, 0, 0,
};

// Tests each operand whose bit is set in the kind's SCENE_OPERANDS row; 0x05, for example, marks
// op1 and op3. Kinds at or past COMMAND_CODE_COUNT pass, since the table has no row for them.
bool checkCommandScenes(const uint8_t* command, size_t at, int e, int c, std::string& error) {
    const uint8_t kind = command[COMMAND_AT_KIND];
    if (kind >= COMMAND_CODE_COUNT) return true;
    for (int k = 0; k < COMMAND_OPERANDS; ++k) {
        if (!(SCENE_OPERANDS[kind] >> k & 1)) continue;
        const uint8_t value = command[COMMAND_AT_OPERANDS + k];
        if (value >= SCENE_COUNT)
            return fail(error, "timeline.bin", at + COMMAND_AT_OPERANDS + static_cast<size_t>(k),
                        "a scene below %d in operand op%d of command %d (%s) of event %d, found %u", SCENE_COUNT, k + 1, c,
                        COMMANDS[kind].name, e, value);
    }
    return true;
}

// A short table is reported at its end, and a long one at its first extra byte.
bool checkFixedSize(const char* file, size_t size, size_t expected, const std::string& what, std::string& error) {
    if (size < expected) return fail(error, file, size, "%s (%zu bytes), found the end of the table", what.c_str(), expected);
    if (size > expected)
        return fail(error, file, expected, "the end of the table after %s, found %zu more bytes", what.c_str(), size - expected);
    return true;
}

}  // namespace

bool checkSceneStream(const uint8_t* data, size_t size, std::string& error) {
    SceneWalk w{data, size};
    if (!w.has(2)) return fail(error, SCENES, 0, "the scene count (2 bytes), found %zu bytes", size);
    // The count is read as a signed word: above SCENE_COUNT fails, while a negative count is
    // walked as zero scenes.
    const int sceneCount = static_cast<int16_t>(w.word(0));
    if (sceneCount > SCENE_COUNT) return fail(error, SCENES, 0, "a scene count of at most %d, found %d", SCENE_COUNT, sceneCount);
    w.offset = 2;
    w.sceneCount = sceneCount > 0 ? sceneCount : 0;
    // Two passes, because every scene's columns come before any modifier list, and the lists
    // follow scene by scene, object by object.
    for (int s = 0; s < w.sceneCount; ++s)
        if (!checkSceneColumns(w, s, error)) return false;
    for (int s = 0; s < w.sceneCount; ++s)
        for (int i = 0; i < w.objectCount[s]; ++i)
            if (!checkModifierList(w, s, i, error)) return false;
    return true;
}

// For materials and presets only the size is checked against the fixed table length.
bool checkMaterialTable(const uint8_t*, size_t size, std::string& error) {
    const std::string what =
        std::to_string(STORED_MATERIALS) + " material records of " + std::to_string(STORED_MATERIAL_BYTES) + " bytes";
    return checkFixedSize("materials.bin", size, MATERIALS_TABLE_BYTES, what, error);
}

bool checkPresetTable(const uint8_t*, size_t size, std::string& error) {
    const std::string what =
        std::to_string(STORED_PRESETS) + " camera presets of " + std::to_string(STORED_PRESET_BYTES) + " bytes";
    return checkFixedSize("presets.bin", size, PRESETS_TABLE_BYTES, what, error);
}

bool checkFontTable(const uint8_t*, size_t size, std::string& error) {
    // A zero-byte font passes; any other size must be exactly FONT_TABLE_BYTES.
    if (size == 0) return true;
    return checkFixedSize("font.bin", size, FONT_TABLE_BYTES, "the " + std::to_string(FONT_TABLE_BYTES) + "-byte font", error);
}

bool checkTimeline(const uint8_t* data, size_t size, std::string& error) {
    constexpr const char* TIMELINE = "timeline.bin";
    if (size < STORED_TIMELINE_HEADER_BYTES) return fail(error, TIMELINE, 0, "the 32-bit event count, found %zu bytes", size);
    // Of the 32-bit count only the low byte is used; 255 events at most by construction.
    const uint32_t count = tableU32(data, size, 0) & 0xFFu;
    for (uint32_t e = 0; e < count; ++e) {
        // Events lie back to back after the header, and each must fit whole before its command
        // count is read.
        const size_t at = STORED_TIMELINE_HEADER_BYTES + e * STORED_EVENT_BYTES;
        if (at + STORED_EVENT_BYTES > size)
            return fail(error, TIMELINE, at, "event %u of %u (%d bytes), found %zu bytes", e, count, STORED_EVENT_BYTES, size - at);
        const uint8_t commandCount = data[at + EVENT_AT_COMMAND_COUNT];
        // A count above COMMAND_SLOTS is refused before any command is examined.
        if (commandCount > COMMAND_SLOTS)
            return fail(error, TIMELINE, at + EVENT_AT_COMMAND_COUNT, "a command count of at most %d for event %u, found %u", COMMAND_SLOTS, e, commandCount);
        for (int c = 0; c < commandCount; ++c) {
            // Commands sit at EVENT_AT_COMMANDS within the event, STORED_COMMAND_BYTES apart.
            // Their file offset is passed along so a failure names the exact operand byte.
            const size_t commandAt = at + EVENT_AT_COMMANDS + static_cast<size_t>(c) * STORED_COMMAND_BYTES;
            if (!checkCommandScenes(data + commandAt, commandAt, static_cast<int>(e), c, error)) return false;
        }
    }
    return true;
}
