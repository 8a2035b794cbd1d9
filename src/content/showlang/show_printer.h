// Show model to source text that builds back to the same tables.
#pragma once
#include <string>

#include "content/showlang/show_model.h"

namespace showlang {

// Prepares a decoded show for printing: names the paths the timeline uses.
void nameForPrinting(Show& show);

std::string printShow(const Show& show);
// One declared record as the lines that declare it (indices must be in range): an object with its
// modifiers (indented as inside its scene), a material, a preset.
std::string printObjectLines(const Show& show, int scene, int object);
std::string printMaterialLine(const Show& show, int material);
std::string printPresetLine(const Show& show, int preset);

}  // namespace showlang
