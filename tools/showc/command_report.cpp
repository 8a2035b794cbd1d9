/*
 * Builds the show model either from a tables directory or by parsing a source file, then checks
 * it. It prints every diagnostic gathered along the way, and writes the report to stdout only when
 * both reading and checking succeed.
 */
#include <cstdio>
#include <filesystem>
#include <string>

#include "commands.h"
#include "content/showlang/show_check.h"
#include "content/showlang/show_compiler.h"
#include "content/showlang/show_tables_format.h"
#include "content/table_files.h"

int commandReport(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: showc report SRC|DIR\n", stderr);
        return 2;
    }
    showlang::Show show;
    showlang::Diagnostics diags;
    bool ok;
    if (std::filesystem::is_directory(argv[1])) {
        ShowTables tables;
        std::string error;
        if (!readShowTables(argv[1], tables, error)) {
            std::fprintf(stderr, "showc report: %s\n", error.c_str());
            return 2;
        }
        ok = showlang::readTables(tables, show, diags);
    } else {
        ok = showlang::parseShow(argv[1], show, diags);
    }
    // The && skips checking once reading has failed, and diagnostics from either stage still print
    // below.
    ok = ok && showlang::checkShow(show, diags);
    for (const auto& d : diags.list) std::fprintf(stderr, "%s\n", showlang::formatDiagnostic(d).c_str());
    if (!ok) return 2;
    std::fputs(showlang::reportShow(show).c_str(), stdout);
    return 0;
}
