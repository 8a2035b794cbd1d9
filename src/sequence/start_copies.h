// Copies of the animated state taken at show start. Slides blend from the start copies, which the
// slides themselves move on; the initial copies never change after show start and are what a
// restarted slide goes back to.
#pragma once
#include <cstdint>

#include "scene/scene_tables.h"

struct StartCopies {
    ObjectRecord objectStart[SCENE_COUNT * OBJECT_SLOTS];
    ObjectRecord objectInitial[SCENE_COUNT * OBJECT_SLOTS];
    ModifierList modifierStart[SCENE_COUNT * OBJECT_SLOTS];
    ModifierList modifierInitial[SCENE_COUNT * OBJECT_SLOTS];
    MaterialRecord materialStart[MATERIAL_COUNT];
    MaterialRecord materialInitial[MATERIAL_COUNT];
    int32_t displaceStart[MATERIAL_COUNT];
};
extern StartCopies copies;

void resetStartCopies();
// Materials, displacement amounts, modifier lists and object tables, from the live tables.
void takeStartCopies();
