#include "content/showlang/show_diagnostics.h"

#include "content/showlang/show_lexer.h"

namespace showlang {

bool Diagnostics::hasErrors() const {
    for (const Diagnostic& d : list)
        if (!d.warning) return true;
    return false;
}

std::string formatDiagnostic(const Diagnostic& d) {
    std::string out = d.where.file.empty() ? std::string("<tables>") : d.where.file;
    if (d.where.line > 0) out += ":" + std::to_string(d.where.line) + ":" + std::to_string(d.where.column);
    out += d.warning ? ": warning: " : ": error: ";
    // Messages quote the author's text; its control bytes must not reach the terminal as codes.
    for (char c : d.message) out += static_cast<unsigned char>(c) < 0x20 || c == 0x7F ? printableByte(c) : std::string(1, c);
    return out;
}

}  // namespace showlang
