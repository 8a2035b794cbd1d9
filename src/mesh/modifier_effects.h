// The state the effect of each modifier kind works on. The effects, one function per kind, are the
// `op` of the kinds' rows in MODIFIER_KINDS (mesh/modifier_kinds.h). Internal to the modifier
// evaluation.
#pragma once
#include <cstdint>

#include "scene/scene_tables.h"
#include "mesh/modifier_kinds.h"

// Animator state of one applyModifiers call: set by kinds 58-62, read by every later entry.
enum class Wave : uint8_t { Sine, AbsSine, Sawtooth };

struct ModifierPass {
    // Animators.
    double speed[MODIFIER_PARAM_COUNT];
    double offset[MODIFIER_PARAM_COUNT];
    double amplitude[MODIFIER_PARAM_COUNT];
    Wave wave;
    bool animated;      // some amplitude set: the working values move
    bool deltasValid;   // delta matches the animator state
    double delta[MODIFIER_PARAM_COUNT];  // what the animators add to each working value
    // The entry being carried out.
    ModifierList* list;
    int index;
    const ObjectRecord* object;  // the current object (sizes, shape, position)
    int raw[MODIFIER_PARAM_COUNT];    // M0-M4, the stored integers
    double w[MODIFIER_PARAM_COUNT];   // working values: stored / STORED_UNITS_PER_WORLD_UNIT, animated
    double qx, qy, qz, r, a;          // centre, radius, amount (w0-w4)
    double dx, dy, dz;                // point minus centre
    double dist;                      // |d|, for kinds flagged needsDistance
    bool inside;                      // |r| > dist
    // Constants of the entry, set by its kind's prepare from the working values.
    double turnCos, turnSin;          // of the turn a * 90 degrees
    double rate;                      // r in radians per 1/256 turn (r * DEG * DEGREES_PER_ANGLE_STEP)
};

// The mask byte of the current grid point (row and column truncated, kept inside the mask).
uint8_t& currentMaskByte();
