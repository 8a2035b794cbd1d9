// Show source text to the show model. The language is described in docs/show-language.md.
#pragma once
#include <functional>
#include <string>

#include "content/showlang/show_diagnostics.h"
#include "content/showlang/show_model.h"
#include "platform/file_read.h"

namespace showlang {

// Reads a source file; tests hand in their own to compile text that is not on disk. A loader that
// fails may leave its reason in `text`, which then becomes the error.
using SourceLoader = std::function<bool(const std::string& path, std::string& text)>;
// Regular files only (after following links), of at most SOURCE_FILE_LIMIT bytes; the font file
// that `font "..."` names is read the same way.
constexpr FileLimit SOURCE_FILE_LIMIT{4u << 20, "a show source"};
bool readSourceFile(const std::string& path, std::string& text);

// Parses the show whose main file is `path`, following its includes (paths relative to the
// including file). Stops at the first error, which it adds to `diags`, and returns false.
bool parseShow(const std::string& path, Show& show, Diagnostics& diags,
               const SourceLoader& loader = readSourceFile);

}  // namespace showlang
