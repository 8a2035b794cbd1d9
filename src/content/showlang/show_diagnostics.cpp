#include "content/showlang/show_diagnostics.h"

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
    return out + d.message;
}

}  // namespace showlang
