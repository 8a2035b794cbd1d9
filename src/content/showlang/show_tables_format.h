// The show model to the raw tables directory and back, in the stored formats: the scene stream with
// its modifier lists, the material table, the camera presets, the timeline and the texture programs.
#pragma once
#include <string>

#include "content/show_tables.h"
#include "content/showlang/show_diagnostics.h"
#include "content/showlang/show_model.h"

namespace showlang {

// Encodes the model. The model must have passed checkShow.
ShowTables writeTables(const Show& show);

// Decodes raw tables into the model, naming every record; the all-zero materials and presets that
// end their tables are padding the writer adds and are left out. Whatever the player accepts is decoded to
// the show the player would load; where the stored words carry what loading ignores (high bytes of
// byte values, bytes after the last list) or encode a value another way than the writer does, a
// warning names the file and byte offset, since building the source again gives other bytes for the
// same show. Tables the player refuses (wrong sizes, counts past the limits) are refused with an
// error naming the file and the byte offset.
bool readTables(const ShowTables& tables, Show& show, Diagnostics& diags);

// A directory's tables are read with readShowTables (content/table_files.h), as the player reads them.

enum class SaveResult {
    Saved,
    Refused,  // `dir` is not a directory we may write into: nothing was written
    Failed,   // writing failed; the tables that were there before are kept
};
// Writes the tables into `dir`: a new directory (created with its parents), an empty one, or one that
// holds only the files of a tables directory, whose tables are then replaced one by one (each written
// beside its old self and renamed over it), with a stale font.bin removed when the show has no font.
// Anything else, including a path that is not a directory, is refused and left untouched.
SaveResult saveTablesDir(const std::string& dir, const ShowTables& tables, std::string& error);

}  // namespace showlang
