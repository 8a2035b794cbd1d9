/*
 * Looks up the engine record's size and position fields by axis, and checks at compile time that
 * each high column has its low column.
 */
#include "content/scene_columns.h"

int16_t& vectorField(ObjectRecord& o, ObjectVector vector, int axis) {
    static constexpr int16_t ObjectRecord::*FIELDS[2][3] = {
        {&ObjectRecord::sizeX, &ObjectRecord::sizeY, &ObjectRecord::sizeZ},
        {&ObjectRecord::posX, &ObjectRecord::posY, &ObjectRecord::posZ},
    };
    // The outer index follows ObjectVector's order, so Size is row 0 and Position is row 1.
    return o.*FIELDS[static_cast<int>(vector)][axis];
}

static_assert(partsArePaired<ObjectRecord>(), "a high part's low part is the column after it");
