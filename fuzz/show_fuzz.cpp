// The show compiler on untrusted source with includes. The input holds up to four files separated
// by zero bytes: main.show, a.show, b.show and, taking all the rest, font.bin; they are served from
// memory under /show/, so `include "a.show"` and `font "font.bin"` find them. A show that compiles
// must give tables the player accepts, with nothing reported as an error.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "compiled_show_check.h"
#include "content/show_tables.h"
#include "content/showlang/show_compiler.h"

namespace {

constexpr const char* FILE_NAMES[] = {"/show/main.show", "/show/a.show", "/show/b.show", "/show/font.bin"};
constexpr size_t FILE_COUNT = sizeof FILE_NAMES / sizeof FILE_NAMES[0];

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string files[FILE_COUNT];
    const std::string input(reinterpret_cast<const char*>(data), size);
    size_t at = 0;
    for (size_t f = 0; f < FILE_COUNT && at <= input.size(); ++f) {
        const size_t end = f + 1 < FILE_COUNT ? input.find('\0', at) : std::string::npos;
        files[f] = input.substr(at, end == std::string::npos ? std::string::npos : end - at);
        at = end == std::string::npos ? input.size() + 1 : end + 1;
    }
    const showlang::SourceLoader loader = [&files](const std::string& path, std::string& text) {
        for (size_t f = 0; f < FILE_COUNT; ++f)
            if (path == FILE_NAMES[f]) return text = files[f], true;
        return false;
    };
    ShowTables tables;
    showlang::Diagnostics diags;
    const bool compiled = showlang::compileShow(FILE_NAMES[0], tables, diags, loader);
    checkCompiledShow(compiled, diags, tables);
    return 0;
}
