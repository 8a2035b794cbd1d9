// Reading a show from a raw tables directory (scenes.bin, materials.bin, presets.bin,
// timeline.bin, textures.bin and an optional font.bin) and checking a show's tables before
// anything runs.
#pragma once
#include <string>

#include "content/show_tables.h"

// Reads the directory's tables into `out` and checks them. On failure `error` names the file, the
// byte offset and what was expected, and `out` is left unchanged.
bool loadShowDirectory(const std::string& dir, ShowTables& out, std::string& error);

// Every table against the counts it announces and the capacities of the live tables.
bool validateShowTables(const ShowTables& tables, std::string& error);
