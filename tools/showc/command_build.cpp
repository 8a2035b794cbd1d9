/*
 * Parses the arguments (one source path, `-o` with an output directory, optional `--werror`),
 * compiles the source into ShowTables, prints each diagnostic to stderr, then saves the tables to
 * the output directory. Exit status is 2 for usage errors, failed compiles, warnings under
 * `--werror` or a refused save, 1 for other save failures, and 0 once saved.
 */
#include <cstdio>
#include <cstring>
#include <string>

#include "commands.h"
#include "content/showlang/show_compiler.h"
#include "content/showlang/show_tables_format.h"

int commandBuild(int argc, char** argv) {
    std::string src, out;
    bool warningsAreErrors = false;
    for (int i = 1; i < argc; ++i) {
        // A trailing `-o` with no value, or a second source path, falls through to the
        // unexpected-argument branch; a repeated `-o` overwrites the earlier value.
        if (!std::strcmp(argv[i], "-o") && i + 1 < argc) {
            out = argv[++i];
        } else if (!std::strcmp(argv[i], "--werror")) {
            warningsAreErrors = true;
        } else if (src.empty() && argv[i][0] != '-') {
            src = argv[i];
        } else {
            std::fprintf(stderr, "showc build: unexpected argument '%s'\nusage: showc build SRC -o DIR [--werror]\n", argv[i]);
            return 2;
        }
    }
    if (src.empty() || out.empty()) {
        std::fputs("usage: showc build SRC -o DIR [--werror]\n", stderr);
        return 2;
    }
    ShowTables tables;
    showlang::Diagnostics diags;
    bool ok = showlang::compileShow(src, tables, diags);
    for (const auto& d : diags.list) std::fprintf(stderr, "%s\n", showlang::formatDiagnostic(d).c_str());
    if (!ok) return 2;
    if (warningsAreErrors && !diags.list.empty()) {
        std::fprintf(stderr, "showc build: %zu warnings, treated as errors (--werror); %s is not written\n",
                     diags.list.size(), out.c_str());
        return 2;
    }
    std::string error;
    const showlang::SaveResult saved = showlang::saveTablesDir(out, tables, error);
    if (saved == showlang::SaveResult::Saved) return 0;
    std::fprintf(stderr, "showc build: %s\n", error.c_str());
    // A refusal exits with 2, like the usage errors; any other failure to save exits with 1.
    return saved == showlang::SaveResult::Refused ? 2 : 1;
}
