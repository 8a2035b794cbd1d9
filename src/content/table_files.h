// The files of a raw tables directory, in the order of ShowTables' members: the one list that the
// player's --show, showc's reader and showc's writer share. Each entry gives the file's name, whether
// a show must have it, and the most bytes its format can hold, so that reading stops there.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/file_read.h"

struct TableFile {
    const char* name;
    bool optional;
    FileLimit limit;
};

constexpr int TABLE_FILE_COUNT = 6;
// scenes.bin, materials.bin, presets.bin, timeline.bin, textures.bin, font.bin (the optional one).
extern const TableFile TABLE_FILES[TABLE_FILE_COUNT];
constexpr int TEXTURE_TABLE_FILE = 4;

// Reads every table of `dir` into tables[i], which stays empty for an optional table that is not
// there. False with `error` naming the file and the problem when a table is missing, is not a
// regular file, or is larger than its format allows.
bool readTableFiles(const std::string& dir, std::vector<uint8_t>* const (&tables)[TABLE_FILE_COUNT], std::string& error);
