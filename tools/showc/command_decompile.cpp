#include <cstdio>
#include <string>

#include "commands.h"
#include "content/showlang/show_compiler.h"
#include "content/showlang/show_tables_format.h"
#include "content/table_files.h"

int commandDecompile(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: showc decompile DIR\n", stderr);
        return 2;
    }
    ShowTables tables;
    std::string error;
    if (!readShowTables(argv[1], tables, error)) {
        std::fprintf(stderr, "showc decompile: %s\n", error.c_str());
        return 2;
    }
    showlang::Diagnostics diags;
    std::string source;
    bool ok = showlang::decompileTables(tables, source, diags);
    for (const auto& d : diags.list) std::fprintf(stderr, "%s\n", showlang::formatDiagnostic(d).c_str());
    if (!ok) return 2;
    std::fputs(source.c_str(), stdout);
    return 0;
}
