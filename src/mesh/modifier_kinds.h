// The one table of modifier kinds: a readable name and the names of the five parameters, indexed by
// the stored kind byte. The modifier evaluation, the show compiler, the decompiler and the report all
// read it, so a kind is named in one place only.
#pragma once
#include <cstdint>

#include "scene/scene_tables.h"

constexpr int MODIFIER_KIND_COUNT = 68;  // kinds 0-67 have an effect; 68-255 do nothing

struct ModifierKindInfo {
    const char* name;
    // Every parameter has a name; the ones the kind ignores are called "param0" ... "param4" and
    // have their bit clear in usedParams (bit n for paramN). Stored content may still carry values
    // there, so a compiler must keep them to round-trip.
    const char* params[MODIFIER_PARAM_COUNT];
    uint8_t usedParams;
    // Writes into the live modifier list when the object's mesh is built, so drawing changes the tables.
    bool writesList = false;
};

extern const ModifierKindInfo MODIFIER_KINDS[MODIFIER_KIND_COUNT];

// Kind code of a name (exact, case-sensitive), or -1.
int findModifierKind(const char* name);
// Name of a kind code; kinds without an effect are "Kind68" ... "Kind255".
const char* modifierKindName(int kind);
