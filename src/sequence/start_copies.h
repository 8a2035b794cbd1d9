// Copies of the animated state taken at show start. Slides blend from the start copies, which the
// slides themselves move on; the initial copies never change after show start and are what a
// restarted slide goes back to.
//
// Materials are copied whole. Of the object slots only those an object slide of the timeline names
// (as destination or source) are copied: nothing else ever reads them, and a copy of every slot
// would be 26 MB written at every start.
#pragma once
#include <cstddef>
#include <cstdint>

#include "scene/scene_tables.h"
#include "sequence/timeline.h"

// One object slot's copies.
struct SlotCopies {
    ObjectRecord objectStart;
    ObjectRecord objectInitial;
    ModifierList modifierStart;
    ModifierList modifierInitial;
};

// Every slot a full timeline could name: each command an object slide naming two slots.
constexpr int MAX_COPIED_SLOTS = MAX_EVENTS * COMMAND_SLOTS * 2;

struct StartCopies {
    MaterialRecord materialStart[MATERIAL_COUNT];
    MaterialRecord materialInitial[MATERIAL_COUNT];
    int32_t displaceStart[MATERIAL_COUNT];
    uint16_t slotCount;                            // slots[0 .. slotCount) are in use
    uint16_t slotOf[SCENE_COUNT * OBJECT_SLOTS];  // per object index: 0 none, k the copies in slots[k - 1]
    // Last, so that the bytes in use are one run from the start (startCopiesBytes). Entries past
    // slotCount are all zero.
    SlotCopies slots[MAX_COPIED_SLOTS];
};
extern StartCopies copies;

void resetStartCopies();
// Materials and displacement amounts, and the object records and modifier lists of the slots the
// timeline's object slides name, from the live tables.
void takeStartCopies();
// The copies of the slot at `objectIndex`: taken at show start when a slide of the timeline names
// it, otherwise taken now from the live tables (a slide started by other means). Null only when
// every entry is in use.
SlotCopies* slotCopies(int objectIndex);
// Material `material`'s start copy becomes `record` (a slide hands over where it stands, or starts again).
void setMaterialStart(int material, const MaterialRecord& record);
// The bytes of `copies` in use: everything before the slots, and the slots taken. Whatever follows
// is zero.
size_t startCopiesBytes();
