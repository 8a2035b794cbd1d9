// Show source text to the show model. The language is described in docs/show-language.md.
#pragma once
#include <functional>
#include <string>

#include "content/showlang/show_diagnostics.h"
#include "content/showlang/show_model.h"

namespace showlang {

// Reads a source file; tests hand in their own to compile text that is not on disk.
using SourceLoader = std::function<bool(const std::string& path, std::string& text)>;
bool readSourceFile(const std::string& path, std::string& text);

// Parses the show whose main file is `path`, following its includes (paths relative to the
// including file). Stops at the first error, which it adds to `diags`, and returns false.
bool parseShow(const std::string& path, Show& show, Diagnostics& diags,
               const SourceLoader& loader = readSourceFile);

}  // namespace showlang
