// The field of an object each column of the scene stream holds and how its word is stored, written
// once for every reader and writer of the stream: the loader fills the engine's ObjectRecord with
// it, showc's reader the show model's Object, and showc's writer stores an Object's words with it.
// A record type gives its byte fields under the names below and its sizes and positions through
// vectorField(record, vector, axis).
#pragma once
#include <cstdint>

#include "content/table_format.h"
#include "scene/scene_tables.h"

// How a column's word makes up its field.
enum class ColumnPart : uint8_t {
    Byte,        // the word's low byte is the field; the high byte is ignored
    High,        // the field's high byte: (word mod 256) * 256
    BiasedHigh,  // as High, less POSITION_HIGH_BIAS first, so that the bias is the band around zero
    Low,         // added modulo 65536 to the high part of the column before
};

constexpr bool isHighPart(ColumnPart part) { return part == ColumnPart::High || part == ColumnPart::BiasedHigh; }

// The 16-bit fields stored as a high and a low part, each with an x, y and z.
enum class ObjectVector : uint8_t { Size, Position };

template <class Record>
struct SceneColumnField {
    ColumnPart part;
    const char* name;          // the field, as messages name it
    uint8_t Record::*byte;     // Byte columns
    ObjectVector vector;       // the other columns: which field,
    int axis;                  // and which of its x, y, z
};

template <class Record>
constexpr SceneColumnField<Record> byteColumn(const char* name, uint8_t Record::*field) {
    return {ColumnPart::Byte, name, field, ObjectVector::Size, 0};
}
template <class Record>
constexpr SceneColumnField<Record> partColumn(ColumnPart part, const char* name, ObjectVector vector, int axis) {
    return {part, name, nullptr, vector, axis};
}

template <class Record>
constexpr SceneColumnField<Record> SCENE_COLUMN_FIELDS[SCENE_COLUMNS] = {
    /* COL_TEX_REP_U   */ byteColumn("texRepU", &Record::texRepU),
    /* COL_TEX_REP_V   */ byteColumn("texRepV", &Record::texRepV),
    /* COL_MAT_IDX     */ byteColumn("matIdx", &Record::matIdx),
    /* COL_NORM_MODE   */ byteColumn("normMode", &Record::normMode),
    /* COL_SEG_U       */ byteColumn("segU", &Record::segU),
    /* COL_SEG_V       */ byteColumn("segV", &Record::segV),
    /* COL_SIZE_X_HIGH */ partColumn<Record>(ColumnPart::High, "sizeX", ObjectVector::Size, 0),
    /* COL_SIZE_X_LOW  */ partColumn<Record>(ColumnPart::Low, "sizeX", ObjectVector::Size, 0),
    /* COL_SIZE_Y_HIGH */ partColumn<Record>(ColumnPart::High, "sizeY", ObjectVector::Size, 1),
    /* COL_SIZE_Y_LOW  */ partColumn<Record>(ColumnPart::Low, "sizeY", ObjectVector::Size, 1),
    /* COL_SIZE_Z_HIGH */ partColumn<Record>(ColumnPart::High, "sizeZ", ObjectVector::Size, 2),
    /* COL_SIZE_Z_LOW  */ partColumn<Record>(ColumnPart::Low, "sizeZ", ObjectVector::Size, 2),
    /* COL_TEX_IDX     */ byteColumn("texIdx", &Record::texIdx),
    /* COL_SHAPE       */ byteColumn("shape", &Record::shape),
    /* COL_POS_X_HIGH  */ partColumn<Record>(ColumnPart::BiasedHigh, "posX", ObjectVector::Position, 0),
    /* COL_POS_X_LOW   */ partColumn<Record>(ColumnPart::Low, "posX", ObjectVector::Position, 0),
    /* COL_POS_Y_HIGH  */ partColumn<Record>(ColumnPart::BiasedHigh, "posY", ObjectVector::Position, 1),
    /* COL_POS_Y_LOW   */ partColumn<Record>(ColumnPart::Low, "posY", ObjectVector::Position, 1),
    /* COL_POS_Z_HIGH  */ partColumn<Record>(ColumnPart::BiasedHigh, "posZ", ObjectVector::Position, 2),
    /* COL_POS_Z_LOW   */ partColumn<Record>(ColumnPart::Low, "posZ", ObjectVector::Position, 2),
    /* COL_BLEND       */ byteColumn("blend", &Record::blend),
    /* COL_LINK_OBJ    */ byteColumn("linkObj", &Record::linkObj),
    /* COL_LINK_MODE   */ byteColumn("linkMode", &Record::linkMode),
};

// Every high part is followed by the low part of the same field, and every low part follows one.
template <class Record>
constexpr bool partsArePaired() {
    for (int c = 0; c < SCENE_COLUMNS; ++c) {
        const SceneColumnField<Record>& f = SCENE_COLUMN_FIELDS<Record>[c];
        const SceneColumnField<Record>* next = c + 1 < SCENE_COLUMNS ? &SCENE_COLUMN_FIELDS<Record>[c + 1] : nullptr;
        const bool lowFollows = next && next->part == ColumnPart::Low && next->vector == f.vector && next->axis == f.axis;
        if (isHighPart(f.part) != lowFollows) return false;
        if (f.part == ColumnPart::Low && (c == 0 || !isHighPart(SCENE_COLUMN_FIELDS<Record>[c - 1].part))) return false;
    }
    return true;
}

// Where the engine's record keeps its sizes and positions.
int16_t& vectorField(ObjectRecord& o, ObjectVector vector, int axis);
inline int16_t vectorField(const ObjectRecord& o, ObjectVector vector, int axis) {
    return vectorField(const_cast<ObjectRecord&>(o), vector, axis);
}

// Puts one stored word of `column` into its field. A field's high column comes before its low
// one, which adds to what the high column set, so the columns are loaded in their order.
template <class Record>
void loadSceneColumn(Record& o, int column, uint16_t word) {
    const SceneColumnField<Record>& c = SCENE_COLUMN_FIELDS<Record>[column];
    if (c.part == ColumnPart::Byte) {
        o.*c.byte = static_cast<uint8_t>(word & 0xFF);
        return;
    }
    int16_t& field = vectorField(o, c.vector, c.axis);
    if (c.part == ColumnPart::Low) {
        field = static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint16_t>(field) + word));
        return;
    }
    const int high = c.part == ColumnPart::BiasedHigh ? word - POSITION_HIGH_BIAS : word;
    field = static_cast<int16_t>(static_cast<uint16_t>((high & 0xFF) << 8));
}

// The word `column` stores for the record: byte values and both parts within 0-255, so that loading
// the words gives the record back.
template <class Record>
uint16_t storedSceneColumn(const Record& o, int column) {
    const SceneColumnField<Record>& c = SCENE_COLUMN_FIELDS<Record>[column];
    if (c.part == ColumnPart::Byte) return o.*c.byte;
    const uint16_t value = static_cast<uint16_t>(vectorField(o, c.vector, c.axis));
    switch (c.part) {
        case ColumnPart::High: return static_cast<uint16_t>(value >> 8);
        case ColumnPart::BiasedHigh: return static_cast<uint16_t>(((value >> 8) + POSITION_HIGH_BIAS) & 0xFF);
        default: return static_cast<uint16_t>(value & 0xFF);
    }
}
