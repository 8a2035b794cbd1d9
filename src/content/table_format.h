// The stored formats of the show's tables: sizes and counts that the loader and the checks share.
#pragma once
#include <cstddef>
#include <cstdint>

constexpr int SCENE_COLUMNS = 23;        // words per object in the scene stream
constexpr int MODIFIER_ENTRY_WORDS = 6;  // param0..param4, kind
constexpr int MAX_SCENES = 64;
constexpr int MAX_MODIFIERS = 64;
constexpr int STORED_MATERIALS = 255;    // material 255 is never stored
constexpr int STORED_MATERIAL_BYTES = 16;
constexpr int STORED_PRESETS = 254;      // presets 254 and 255 are not stored
constexpr int STORED_PRESET_BYTES = 16;  // eight signed 16-bit values
constexpr size_t MATERIALS_TABLE_BYTES = STORED_MATERIALS * STORED_MATERIAL_BYTES;
constexpr size_t PRESETS_TABLE_BYTES = STORED_PRESETS * STORED_PRESET_BYTES;
constexpr size_t FONT_TABLE_BYTES = 1285;

// Columns 22 and 23 of an object: its link.
constexpr int COLUMN_LINK_OBJ = 22;
constexpr int COLUMN_LINK_MODE = 23;

// Little-endian reads that never go past the table: missing bytes read as zero.
inline uint16_t tableWord(const uint8_t* data, size_t size, size_t offset) {
    const uint16_t lo = offset < size ? data[offset] : 0;
    const uint16_t hi = offset + 1 < size ? data[offset + 1] : 0;
    return static_cast<uint16_t>(lo | (hi << 8));
}
inline uint32_t tableU32(const uint8_t* data, size_t size, size_t offset) {
    return tableWord(data, size, offset) | (static_cast<uint32_t>(tableWord(data, size, offset + 2)) << 16);
}
