// Checks a parsed or decoded show against the limits of the stored formats (errors) and for what is
// legal but surely unintended (warnings: an event after the end, a texture used but never painted,
// a scene never shown).
#pragma once
#include "content/showlang/show_diagnostics.h"
#include "content/showlang/show_model.h"

namespace showlang {

// Adds errors and warnings to `diags`; true when there is no error.
bool checkShow(const Show& show, Diagnostics& diags);

}  // namespace showlang
