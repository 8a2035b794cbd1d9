// The show compiler on include graphs: up to 16 files that include one another in any pattern,
// some padded with long comments. Whatever the graph (cycles, fans, deep chains, one file included
// hundreds of times) the build must end quickly within bounded memory, read each file at most once,
// and give either tables the player accepts or an error.
//   byte 0: the number of files, 1 + b % 16 (f0.show is the main file and declares three scenes);
//   then pairs (a, b): `include "f<b % n>.show"` appended to file a % n, or, when a has its top bit
//   set, a comment line of (b + 1) × 4 KiB appended to file a % n.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>

#include "compiled_show_check.h"
#include "content/show_tables.h"
#include "content/showlang/show_compiler.h"

namespace {

std::string fileName(size_t i) { return "/show/f" + std::to_string(i) + ".show"; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const size_t count = 1 + data[0] % 16;
    std::map<std::string, std::string> files;
    for (size_t i = 0; i < count; ++i) files[fileName(i)] = "";
    files[fileName(0)] = "scene a\nend\nscene b\nend\nscene c\nend\n";
    for (size_t at = 1; at + 1 < size; at += 2) {
        std::string& file = files[fileName(data[at] % count)];
        if (data[at] & 0x80) file += "#" + std::string((size_t(data[at + 1]) + 1) * 4096 - 2, '-') + "\n";
        else file += "include \"f" + std::to_string(data[at + 1] % count) + ".show\"\n";
    }
    std::map<std::string, int> reads;
    const showlang::SourceLoader loader = [&](const std::string& path, std::string& text) {
        auto it = files.find(path);
        if (it == files.end()) return false;
        if (++reads[path] > 1) __builtin_trap();  // read again: the work grows with the graph
        text = it->second;
        return true;
    };
    ShowTables tables;
    showlang::Diagnostics diags;
    const bool compiled = showlang::compileShow(fileName(0), tables, diags, loader);
    checkCompiledShow(compiled, diags, tables);
    return 0;
}
