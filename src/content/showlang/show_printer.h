// Show model to source text that builds back to the same tables.
#pragma once
#include <cstdint>
#include <string>

#include "content/showlang/show_model.h"

namespace showlang {

// Prepares a decoded show for printing: names the paths the timeline uses.
void nameForPrinting(Show& show);

std::string printShow(const Show& show);

// How the language writes an opcode: its operator's name, or opN for one without a name of its own.
std::string texOpSourceName(uint8_t opcode);

// One texture instruction as a source line writes it, without indentation, label or line end
// ("FillRct x=127 y=127 ..."), naming scenes and presets from `show`. Instruction k of
// show.textures[slot] (slot order) makes that slot's step k, and its `where` is the line it came from.
std::string printTexInstruction(const Show& show, const TexInstruction& ins);

}  // namespace showlang
