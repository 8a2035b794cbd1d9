// Key curves: the path through an object's modifier entries, drawn as a thin white line.
#pragma once

constexpr int KEY_CURVE_POINTS = 11 * (64 - 3) + 1;  // room for a full list of 64 entries

// Draws the current object's curve (shape 31 with more than 3 entries); leaves depth testing and
// depth writes off.
void drawKeyCurve();
// Points of the last curve drawn (device coordinates), for tests.
int keyCurvePointCount();
const float* keyCurvePointData();
