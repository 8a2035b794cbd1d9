// Warnings for an author about a show that builds but surely does not look as meant: text the font
// cannot draw, no camera at the first frame, objects without a visible material, flat shapes whose
// normal mode culls them from every camera, programs that paint over leftovers, slides past the end.
#pragma once
#include "content/showlang/show_diagnostics.h"
#include "content/showlang/show_model.h"

namespace showlang {

void warnShow(const Show& show, Diagnostics& diags);

}  // namespace showlang
