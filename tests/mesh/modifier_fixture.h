// One object in scene 0 whose modifier list a test fills, and a point to move with applyModifiers.
#pragma once
#include <gtest/gtest.h>

#include "mesh/mesh_builder.h"
#include "render/frame.h"
#include "scene/scene_tables.h"
#include "mesh/modifiers.h"

// Tests set the list with add, the point with point and the grid position with gridPosition, then
// read the results from meshEval.
class ModifierTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetSceneTables();
        resetMeshBuilder();
        resetFrameState();
        selectScene(0);
        scene.objectCount[0] = 8;
        selectObject(0);
        // The odd sizes give object 0 unequal, nonzero extents.
        ObjectRecord& o = scene.objects[objectIndex(0, 0)];
        o.sizeX = 63;
        o.sizeY = 127;
        o.sizeZ = 31;
        meshEval.rowCount = meshEval.colCount = 8;
    }
    static ModifierList& list(int object = 0) { return scene.modifiers[objectIndex(0, object)]; }
    // Appends the entry at count and then increments count; each int is narrowed to int16_t, and
    // the kind goes last in the Modifier.
    static void add(uint8_t kind, int p0 = 0, int p1 = 0, int p2 = 0, int p3 = 0, int p4 = 0, int object = 0) {
        ModifierList& l = list(object);
        l.entries[l.count++] = Modifier{static_cast<int16_t>(p0), static_cast<int16_t>(p1), static_cast<int16_t>(p2),
                                        static_cast<int16_t>(p3), static_cast<int16_t>(p4), kind};
    }
    static void point(double x, double y, double z) {
        meshEval.evalX = x;
        meshEval.evalY = y;
        meshEval.evalZ = z;
    }
    static void gridPosition(int row, int col) {
        meshEval.rowIndex = row;
        meshEval.colIndex = col;
        // With the 8 from SetUp, row 2 gives 0.25. Tests that change rowCount or colCount must
        // call this again afterwards.
        meshEval.rowFrac = row / meshEval.rowCount;
        meshEval.colFrac = col / meshEval.colCount;
    }
};
