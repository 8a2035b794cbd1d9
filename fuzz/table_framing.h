// The input framing of the harnesses that take a whole raw tables directory: six 32-bit
// little-endian lengths, then the tables back to back in the order of ShowTables (scenes,
// materials, presets, timeline, textures, font). A length past the end of the input takes what is
// left, so every input splits; pack_tables.py writes a directory in this form.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

constexpr int FRAMED_TABLES = 6;

inline void splitFramedTables(const uint8_t* data, size_t size, std::vector<uint8_t>* (&tables)[FRAMED_TABLES]) {
    constexpr size_t header = 4 * FRAMED_TABLES;
    size_t lengths[FRAMED_TABLES] = {};
    for (int t = 0; t < FRAMED_TABLES && size >= header; ++t)
        for (int b = 0; b < 4; ++b) lengths[t] |= static_cast<size_t>(data[4 * t + b]) << (8 * b);
    size_t at = size >= header ? header : size;
    for (int t = 0; t < FRAMED_TABLES; ++t) {
        const size_t n = lengths[t] < size - at ? lengths[t] : size - at;
        tables[t]->assign(data + at, data + at + n);
        at += n;
    }
}
