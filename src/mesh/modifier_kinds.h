// The one table of modifier kinds, indexed by the stored kind byte: a readable name, the names of
// the five parameters and how the modifier evaluation carries the kind out. The evaluation, the show
// compiler, the decompiler and the report all read it, so a kind is written down in one place only.
#pragma once
#include <cstdint>

#include "scene/scene_tables.h"

constexpr int MODIFIER_KIND_COUNT = 68;  // kinds 0-67 have an effect; 68-255 do nothing

struct ModifierPass;  // the evaluation's state while it walks a list (mesh/modifier_effects.h)
using ModifierEffect = void (*)(ModifierPass&);

// How the evaluation carries a kind out.
struct ModifierKindOp {
    ModifierEffect run;
    bool maskExempt;     // carried out even where the point's mask byte is 0
    bool needsDistance;  // reads dist or inside
    bool passOnly;       // changes only the pass (the animators), never the point
    ModifierEffect prepare = nullptr;  // the entry's constants, from its working values; may be null
};

struct ModifierKindInfo {
    const char* name;
    // Every parameter has a name; the ones the kind ignores are called "param0" ... "param4" and
    // have their bit clear in usedParams (bit n for paramN). Stored content may still carry values
    // there, so a compiler must keep them to round-trip.
    const char* params[MODIFIER_PARAM_COUNT];
    uint8_t usedParams;
    ModifierKindOp op;
    // Writes into the live modifier list when the object's mesh is built, so drawing changes the tables.
    bool writesList = false;
};

// Defined beside the effects its rows name (mesh/modifier_effects.cpp).
extern const ModifierKindInfo MODIFIER_KINDS[MODIFIER_KIND_COUNT];

// Kind code of a name (exact, case-sensitive), or -1.
int findModifierKind(const char* name);
// Name of a kind code; kinds without an effect are "Kind68" ... "Kind255".
const char* modifierKindName(int kind);
