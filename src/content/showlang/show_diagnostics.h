// Messages of the show compiler: each names the file, line and column and says what was expected.
#pragma once
#include <string>
#include <vector>

#include "content/showlang/show_model.h"

namespace showlang {

struct Diagnostic {
    SrcPos where;
    std::string message;
    bool warning = false;
};

struct Diagnostics {
    std::vector<Diagnostic> list;
    void error(const SrcPos& where, std::string message) { list.push_back({where, std::move(message), false}); }
    void warn(const SrcPos& where, std::string message) { list.push_back({where, std::move(message), true}); }
    bool hasErrors() const;
};

// "file:line:column: error: message"; a position without a file prints as "<tables>".
std::string formatDiagnostic(const Diagnostic& d);

}  // namespace showlang
