// Object modifiers: the per-point deformations, texture-coordinate warps, mask switches and
// animators of an object's modifier list.
#pragma once

// Moves meshEval's point (world units), texture fractions and mask byte by the current object's
// modifier list, in list order. A mesh build also sets the grid fields and the link fields first;
// the light set-up and the camera capture call it on the object's origin. May set frame.animSpeed
// (kind 63) and the next entry's param4 in the live list (kind 64).
void applyModifiers();
