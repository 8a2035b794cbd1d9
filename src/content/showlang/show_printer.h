// Show model to source text that builds back to the same tables.
#pragma once
#include <cstdint>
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

// How the language writes an opcode: its operator's name, or opN for one without a name of its own.
std::string texOpSourceName(uint8_t opcode);

// One texture instruction as a source line writes it, without indentation, label or line end
// ("FillRct x=127 y=127 ..."), naming scenes and presets from `show`. Instruction k of
// show.textures[slot] (slot order) makes that slot's step k, and its `where` is the line it came from.
std::string printTexInstruction(const Show& show, const TexInstruction& ins);

}  // namespace showlang
