// The show compiler's three jobs on top of the parser, checker, table coder and printer.
#pragma once
#include <string>

#include "content/show_tables.h"
#include "content/showlang/show_diagnostics.h"
#include "content/showlang/show_model.h"
#include "content/showlang/show_parser.h"

namespace showlang {

// Source to raw tables: parse, check every limit, encode. False on any error.
bool compileShow(const std::string& path, ShowTables& tables, Diagnostics& diags,
                 const SourceLoader& loader = readSourceFile);
// The same, keeping the checked model the tables were written from: its names, and where each
// record and texture instruction was written.
bool compileShow(const std::string& path, Show& show, ShowTables& tables, Diagnostics& diags,
                 const SourceLoader& loader = readSourceFile);

// Raw tables to source that builds back to tables the player loads the same, byte for byte the same
// unless `diags` holds warnings about stored words that the player ignores or reads another way than
// the writer encodes them. False when the tables are not valid.
bool decompileTables(const ShowTables& tables, std::string& source, Diagnostics& diags);

// Counts and the features used against all that exist.
std::string reportShow(const Show& show);

}  // namespace showlang
