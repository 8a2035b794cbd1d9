// The input framing of the harnesses that take a whole raw tables directory: a 32-bit
// little-endian length for each table of TABLE_FILES, then the tables back to back in that order
// (scenes, materials, presets, timeline, textures, font). A length past the end of the input takes
// what is left, so every input splits; pack_tables.py writes a directory in this form.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "content/show_tables.h"
#include "content/table_files.h"
#include "platform/little_endian.h"

inline void splitFramedTables(const uint8_t* data, size_t size, ShowTables& tables) {
    constexpr size_t header = 4 * TABLE_FILE_COUNT;
    size_t lengths[TABLE_FILE_COUNT] = {};
    for (int t = 0; t < TABLE_FILE_COUNT && size >= header; ++t) lengths[t] = readLe32(data + 4 * t);
    size_t at = size >= header ? header : size;
    for (int t = 0; t < TABLE_FILE_COUNT; ++t) {
        const size_t n = lengths[t] < size - at ? lengths[t] : size - at;
        tableOf(tables, t).assign(data + at, data + at + n);
        at += n;
    }
}
