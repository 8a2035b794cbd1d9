// `showc decompile` on untrusted tables (input: table_framing.h): the table reader and the
// printer. Tables it accepts must print as source that compiles; when the reader gave no warning
// (a warning says which stored bytes a rebuild changes) the rebuild must give the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "content/showlang/show_compiler.h"
#include "table_framing.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ShowTables tables;
    splitFramedTables(data, size, tables);
    std::string source;
    showlang::Diagnostics diags;
    const bool printed = showlang::decompileTables(tables, source, diags);
    if (printed == diags.hasErrors()) __builtin_trap();
    if (!printed) return 0;

    const showlang::SourceLoader loader = [&source](const std::string& path, std::string& text) {
        return path == "/show/main.show" && (text = source, true);
    };
    ShowTables rebuilt;
    showlang::Diagnostics rebuildDiags;
    if (!showlang::compileShow("/show/main.show", rebuilt, rebuildDiags, loader)) {
        for (const auto& d : rebuildDiags.list) std::fprintf(stderr, "%s\n", showlang::formatDiagnostic(d).c_str());
        __builtin_trap();
    }
    for (const auto& d : diags.list)
        if (d.warning) return 0;
    for (int t = 0; t < TABLE_FILE_COUNT; ++t)
        if (tableOf(rebuilt, t) != tableOf(tables, t)) {
            std::fprintf(stderr, "%s does not build back to the same bytes\n", TABLE_FILES[t].name);
            __builtin_trap();
        }
    return 0;
}
