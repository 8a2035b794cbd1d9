// The show model to the raw tables directory and back, in the stored formats: the scene stream with
// its modifier lists, the material table, the camera presets, the timeline and the texture programs.
#pragma once
#include <string>

#include "content/showlang/show_diagnostics.h"
#include "content/showlang/show_model.h"

namespace showlang {

// Encodes the model. The model must have passed checkShow.
RawTables writeTables(const Show& show);

// Decodes raw tables into the model, naming every record. Tables that no show source could produce
// (wrong sizes, counts past the limits, encodings the writer never makes) are refused with an error
// naming the file and the byte offset.
bool readTables(const RawTables& tables, Show& show, Diagnostics& diags);

// The six files of a raw tables directory (font.bin only when the show has a font).
extern const char* const TABLE_FILES[6];
bool loadTablesDir(const std::string& dir, RawTables& tables, std::string& error);
// Writes into a fresh directory beside `dir` and renames it into place, so a failed write leaves
// no partial output.
bool saveTablesDir(const std::string& dir, const RawTables& tables, std::string& error);

}  // namespace showlang
