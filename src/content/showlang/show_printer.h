// Show model to source text that builds back to the same tables.
#pragma once
#include <string>

#include "content/showlang/show_model.h"

namespace showlang {

// Prepares a decoded show for printing: names the paths the timeline uses.
void nameForPrinting(Show& show);

std::string printShow(const Show& show);

}  // namespace showlang
