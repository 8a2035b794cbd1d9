// The language reference that `showc reference` prints and docs/reference.md holds: one entry per
// texture operator, modifier kind, shape, timeline command and mode name, made from the engine's own
// name tables and the notes kept beside them (show_reference_notes.h).
#pragma once
#include <string>
#include <vector>

namespace showlang {

// The whole reference, in Markdown.
std::string referenceText();
// The entries named `name` (case-insensitive), as the whole reference prints them; empty when none.
std::string referenceEntry(const std::string& name);
// Every entry's name, in the reference's order.
std::vector<std::string> referenceNames();
// Each disagreement between an engine table and its notes: a row without a note or with a note of
// another name, a setting the engine names without a note, a note of a setting the engine does not
// name. Empty when they agree.
std::vector<std::string> referenceGaps();

}  // namespace showlang
