// The files of a raw tables directory and the one reader of such a directory, which the player's
// --show and every showc command share; showc's writer writes the same list. Each entry gives the
// file's name, whether a show must have it, and the most bytes its format can hold, so that reading
// stops there.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "content/show_tables.h"
#include "platform/file_read.h"

struct TableFile {
    const char* name;
    std::vector<uint8_t> ShowTables::*table;  // the member of ShowTables that holds it
    bool optional;
    FileLimit limit;
};

// scenes.bin, materials.bin, presets.bin, timeline.bin, textures.bin, font.bin (the optional one):
// the one list of a show's tables and their order, which the built-in show's arrays (made by
// content/embed_tables.cmake), the fuzzers' framing and fuzz/pack_tables.py follow.
constexpr int TABLE_FILE_COUNT = 6;
extern const TableFile TABLE_FILES[TABLE_FILE_COUNT];
constexpr int TEXTURE_TABLE_FILE = 4;
// The name a show's soundtrack is looked for under, in its tables directory first: the directory may
// hold it beside the tables, and writing the tables again leaves it there.
constexpr const char* SOUNDTRACK_NAME = "vortelle.ogg";

// The member of `tables` that holds TABLE_FILES[i].
std::vector<uint8_t>& tableOf(ShowTables& tables, int i);
const std::vector<uint8_t>& tableOf(const ShowTables& tables, int i);

// Reads every table of `dir` into `tables`; an optional table that is not there stays empty. The
// tables are not checked (validateShowTables does). False with `error` naming the file and the
// problem when a table is missing, is not a regular file, or is larger than its format allows.
bool readShowTables(const std::string& dir, ShowTables& tables, std::string& error);
