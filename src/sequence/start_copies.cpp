/*
 * Keeps the start copies the slides blend from. Per material these are the record and
 * displacement, and per object slot the object record and modifier list, both at show start
 * (Initial) and at the latest slide start or end (Start). Slots get copies on demand through
 * slotOf. takeStartCopies clears the part in use, copies the materials, and copies every slot
 * named by a slide-object command, taking them from the state before the run.
 */
#include "sequence/start_copies.h"

#include <cstring>

StartCopies copies;

size_t startCopiesBytes() { return offsetof(StartCopies, slots) + copies.slotCount * sizeof(SlotCopies); }

// Clears only what is in use: the rest is zero already, and clearing it would make all of it resident.
void resetStartCopies() { std::memset(&copies, 0, startCopiesBytes()); }

namespace {

SlotCopies* copySlot(int objectIndex) {
    uint16_t& k = copies.slotOf[objectIndex];
    // slotOf holds the index plus one, so 0 means no copy: the first slot copied gets slots[0] and
    // slotOf 1.
    if (k != 0) return &copies.slots[k - 1];
    if (copies.slotCount == MAX_COPIED_SLOTS) return nullptr;
    SlotCopies& c = copies.slots[copies.slotCount++];
    k = copies.slotCount;
    c.objectStart = c.objectInitial = scene.objects[objectIndex];
    c.modifierStart = c.modifierInitial = scene.modifiers[objectIndex];
    return &c;
}

void copyNamedSlot(uint8_t sceneIndex, uint8_t object) {
    // Scene operands past the table are skipped rather than indexed.
    if (sceneIndex < SCENE_COUNT) copySlot(objectIndex(sceneIndex, object));
}

}  // namespace

void setMaterialStart(int material, const MaterialRecord& record) { copies.materialStart[material] = record; }

SlotCopies* slotCopies(int objectIndex) { return copySlot(objectIndex); }

void takeStartCopies() {
    resetStartCopies();
    std::memcpy(copies.materialStart, scene.materials, sizeof copies.materialStart);
    std::memcpy(copies.materialInitial, scene.materials, sizeof copies.materialInitial);
    std::memcpy(copies.displaceStart, scene.displaceAmount, sizeof copies.displaceStart);
    // The commands the director will carry out: each event's first commandCount.
    for (int e = 0; e < timeline.eventCount; ++e) {
        const TimelineEvent& event = timeline.events[e];
        const int count = event.commandCount < COMMAND_SLOTS ? event.commandCount : COMMAND_SLOTS;
        for (int c = 0; c < count; ++c) {
            const TimelineCommand& command = event.commands[c];
            if (command.kind != CMD_SLD_OBJ) continue;
            copyNamedSlot(command.op1, command.op2);
            copyNamedSlot(command.op3, command.op4);
        }
    }
}
