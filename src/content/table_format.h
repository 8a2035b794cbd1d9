// The stored formats of the show's tables, written down once: the scene stream's columns, the
// material record, the camera preset, the limits of every table, and (from the timeline, which
// decodes its own events) the event encoding. The engine's loader and checks and showc's table
// reader and writer all read their offsets and counts from here.
#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/little_endian.h"
#include "scene/camera.h"
#include "scene/scene_tables.h"
#include "sequence/timeline.h"
#include "texgen/texture_stage.h"

// ---- Scene stream ------------------------------------------------------------------------------
// A 16-bit scene count; per scene an object count and then its objects column by column (every
// object's value of column 0, then of column 1, ...); then, per object of every scene in order, a
// modifier count and its entries. Byte values sit in a word's low byte. Sizes and positions are
// stored as a high part and a low part added to it; positions carry POSITION_HIGH_BIAS on the high part.
// The field of each column and how its word is stored: content/scene_columns.h.
enum SceneColumn : int {
    COL_TEX_REP_U,
    COL_TEX_REP_V,
    COL_MAT_IDX,
    COL_NORM_MODE,
    COL_SEG_U,
    COL_SEG_V,
    COL_SIZE_X_HIGH,
    COL_SIZE_X_LOW,
    COL_SIZE_Y_HIGH,
    COL_SIZE_Y_LOW,
    COL_SIZE_Z_HIGH,
    COL_SIZE_Z_LOW,
    COL_TEX_IDX,
    COL_SHAPE,
    COL_POS_X_HIGH,
    COL_POS_X_LOW,
    COL_POS_Y_HIGH,
    COL_POS_Y_LOW,
    COL_POS_Z_HIGH,
    COL_POS_Z_LOW,
    COL_BLEND,
    COL_LINK_OBJ,
    COL_LINK_MODE,
    SCENE_COLUMNS,  // words per object in the scene stream
};
constexpr int POSITION_HIGH_BIAS = 128;  // high part 128 is the band around zero

constexpr int MODIFIER_ENTRY_WORDS = MODIFIER_PARAM_COUNT + 1;  // param0..param4, kind
// SCENE_COUNT, MODIFIER_SLOTS and MAX_OBJECTS (an object count is a byte) are the scene tables'
// (scene/scene_tables.h).

// ---- Material table ----------------------------------------------------------------------------
constexpr int STORED_MATERIALS = 255;  // material 255 is never stored
constexpr int STORED_MATERIAL_BYTES = 16;
// Offsets inside a stored material record; each colour is three bytes r, g, b in 64ths.
enum MaterialByte : int {
    MAT_DIFFUSE = 0,
    MAT_SPECULAR = 3,
    MAT_AMBIENT = 6,
    MAT_POWER = 9,
    MAT_HEIGHT_TEX = 10,
    MAT_HEIGHT_AMOUNT = 11,
    MAT_STAGE1_OP = 12,
    MAT_STAGE1_TEX = 13,
    MAT_STAGE2_OP = 14,
    MAT_STAGE2_TEX = 15,
};

// ---- Camera presets ----------------------------------------------------------------------------
constexpr int STORED_PRESETS = 254;  // presets 254 and 255 are not stored
constexpr int PRESET_VALUES = 8;     // signed 16-bit values
constexpr int STORED_PRESET_BYTES = PRESET_VALUES * 2;
// Indexes of a preset's values: scale·64, target x y z, eye x y z, roll in hundredths of a radian.
enum PresetValue : int {
    PRESET_SCALE = 0,
    PRESET_TARGET_X = 1,
    PRESET_EYE_X = 4,
    PRESET_ROLL = 7,
};
constexpr int PRESET_INITIAL = STORED_PRESETS;    // keeps the start-up camera
constexpr int PRESET_SAVED = VIEW_SAVE_PRESET;    // the camera saved by the last view

// ---- Timeline ----------------------------------------------------------------------------------
// STORED_TIMELINE_HEADER_BYTES, STORED_EVENT_BYTES, STORED_COMMAND_BYTES, COMMAND_SLOTS, MAX_EVENTS
// and the offsets inside an event (EVENT_AT_*, COMMAND_AT_*) are the timeline's (sequence/timeline.h).

// ---- Sizes of whole tables ---------------------------------------------------------------------
constexpr size_t MATERIALS_TABLE_BYTES = STORED_MATERIALS * STORED_MATERIAL_BYTES;
constexpr size_t PRESETS_TABLE_BYTES = STORED_PRESETS * STORED_PRESET_BYTES;
constexpr size_t FONT_TABLE_BYTES = GLYPH_FONT_BYTES;

// Little-endian reads that never go past the table: missing bytes read as zero.
template <size_t N>
void tableBytes(const uint8_t* data, size_t size, size_t offset, uint8_t (&bytes)[N]) {
    for (size_t k = 0; k < N; ++k) bytes[k] = offset + k < size ? data[offset + k] : 0;
}
inline uint16_t tableWord(const uint8_t* data, size_t size, size_t offset) {
    uint8_t bytes[2];
    tableBytes(data, size, offset, bytes);
    return readLe16(bytes);
}
inline uint32_t tableU32(const uint8_t* data, size_t size, size_t offset) {
    uint8_t bytes[4];
    tableBytes(data, size, offset, bytes);
    return readLe32(bytes);
}
