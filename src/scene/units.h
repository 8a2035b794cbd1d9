// The units stored values are counted in, shared by every floor that turns them into lengths and
// angles. They are doubles so that a conversion divides or multiplies in floating point whatever
// the stored integer's type.
#pragma once

// Positions, sizes, the camera's target and the modifiers' length parameters: 64 stored units to
// a world unit.
constexpr double STORED_UNITS_PER_WORLD_UNIT = 64;

// Stored angles (a texture rotation, a modifier's frequency or animator offset) count 256ths of a
// turn: 1.40625 degrees each.
constexpr double DEGREES_PER_ANGLE_STEP = 360.0 / 256;

constexpr double DEG = 0.017453292519943295;  // radians per degree
