// A show as its raw tables in their stored formats, byte for byte: the show being played (the
// built-in show, or the tables of a directory given with --show, filled and checked once before
// anything runs), and what showc builds, decompiles and reports on.
#pragma once
#include <cstdint>
#include <vector>

struct ShowTables {
    std::vector<uint8_t> scenes;     // scenes.bin: scene stream of 16-bit words, modifier lists included
    std::vector<uint8_t> materials;  // materials.bin: 255 records of 16 bytes
    std::vector<uint8_t> presets;    // presets.bin: 254 presets of eight signed 16-bit values
    std::vector<uint8_t> timeline;   // timeline.bin: 32-bit event count, then 181-byte events
    std::vector<uint8_t> textures;   // textures.bin: program stream, a zero byte, program count, operand counts
    std::vector<uint8_t> font;       // font.bin: FONT_TABLE_BYTES, empty for the built-in font
};
extern ShowTables showTables;
