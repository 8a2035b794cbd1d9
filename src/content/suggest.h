// "Did you mean": the nearest names to a misspelt word, shared by every error that names what it
// found instead of a keyword, operator, command, modifier, setting or declared name, in the show
// language and in the song language alike (the synthesizer takes it from here with the tempo).
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace suggest {

// Edits (insert, delete, replace one character) between two words, letters compared without case.
int editDistance(std::string_view a, std::string_view b);

// "; did you mean A?" or "; did you mean A, B or C?" with the names nearest to `found` (at most
// three, all at the smallest distance, within about a third of the word); empty when none is near.
std::string didYouMean(std::string_view found, const std::vector<std::string>& names);

// The names of a list written for people: "pos, size, grid".
std::vector<std::string> namesInList(std::string_view commaSeparated);

// "found 'X'" followed by didYouMean.
std::string foundSuggesting(std::string_view found, const std::vector<std::string>& names);

}  // namespace suggest
