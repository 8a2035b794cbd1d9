// Compiling show text held in memory, for the compiler's tests.
#pragma once
#include <map>
#include <string>

#include "content/showlang/show_compiler.h"
#include "content/showlang/show_tables_format.h"

namespace showc_test {

// Files by name; the main file is "main.show".
using Files = std::map<std::string, std::string>;

inline showlang::SourceLoader loaderFor(const Files& files) {
    return [&files](const std::string& path, std::string& text) {
        auto it = files.find(path);
        if (it == files.end()) return showlang::readSourceFile(path, text);
        text = it->second;
        return true;
    };
}

struct Built {
    bool ok = false;
    ShowTables tables;
    showlang::Diagnostics diags;
    std::string firstError() const {
        for (const auto& d : diags.list)
            if (!d.warning) return showlang::formatDiagnostic(d);
        return "";
    }
    std::string warnings() const {
        std::string out;
        for (const auto& d : diags.list)
            if (d.warning) out += showlang::formatDiagnostic(d) + "\n";
        return out;
    }
};

inline Built buildFiles(const Files& files, const std::string& main = "main.show") {
    Built b;
    b.ok = showlang::compileShow(main, b.tables, b.diags, loaderFor(files));
    return b;
}

inline Built buildText(const std::string& text) { return buildFiles(Files{{"main.show", text}}); }

// The directory of this test's sources, where feature.show lies.
inline std::string sourceDir() {
    std::string file = __FILE__;
    return file.substr(0, file.find_last_of('/') + 1);
}

}  // namespace showc_test
