// Object modifiers: the per-point deformations, texture-coordinate warps, mask switches and
// animators of an object's modifier list.
#pragma once
#include <cstdint>

// The modifier clock: the animators' phase, advanced by the frame from the show clock, and the
// rate that kind 63 sets for the rest of the current object's list (a mesh build puts it back).
struct ModifierClock {
    double animPhase = 0;
    int32_t animSpeed = 256;
};
extern ModifierClock modifierClock;
void resetModifierClock();
// The animators' phase at tick count `tick` of a show started at `animStartTick`, at the rate
// animSpeed (256: one step of 2 pi / 2048 radians a tick).
void setModifierPhase(double tick, int32_t animStartTick);
// The rate the rest of the current object's list animates at (kind 63); a mesh build sets 256.
void setModifierClockRate(int32_t animSpeed);

// Moves meshEval's point (world units), texture fractions and mask byte by the current object's
// modifier list, in list order. A mesh build also sets the grid fields and the link fields first;
// the light set-up and the camera capture call it on the object's origin. May set modifierClock.animSpeed
// (kind 63) and the next entry's param4 in the live list (kind 64).
void applyModifiers();
// Between these two calls (one grid of a mesh build) the modifier lists, the objects and the phase
// stay as they are, so applyModifiers works out each list's entries once for every point of the grid.
void beginModifierBuild();
void endModifierBuild();

// Where the current object's modifiers move the origin, in world units: the evaluation point is
// set to 0, the object's modifier list applied, and the point read back.
struct CapturedPoint {
    double x, y, z;
};
CapturedPoint modifiedOrigin();
