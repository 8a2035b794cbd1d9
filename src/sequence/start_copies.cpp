#include "sequence/start_copies.h"

#include <cstring>

StartCopies copies;

void resetStartCopies() { std::memset(&copies, 0, sizeof copies); }

void takeStartCopies() {
    std::memcpy(copies.materialStart, scene.materials, sizeof copies.materialStart);
    std::memcpy(copies.materialInitial, scene.materials, sizeof copies.materialInitial);
    std::memcpy(copies.displaceStart, scene.displaceAmount, sizeof copies.displaceStart);
    std::memcpy(copies.modifierStart, scene.modifiers, sizeof copies.modifierStart);
    std::memcpy(copies.modifierInitial, scene.modifiers, sizeof copies.modifierInitial);
    std::memcpy(copies.objectStart, scene.objects, sizeof copies.objectStart);
    std::memcpy(copies.objectInitial, scene.objects, sizeof copies.objectInitial);
}
