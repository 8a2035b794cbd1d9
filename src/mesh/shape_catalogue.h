// The parametric shapes: one point evaluator per shape code, each writing evalX, evalY, evalZ of
// meshEval (stored units) for the grid point the builder has set. Internal to the mesh builder.
#pragma once
#include <cstdint>

#include "mesh/mesh_builder.h"
#include "platform/gfx.h"
#include "scene/scene_tables.h"

using ShapeEvaluator = void (*)();
// Indexed by shape code; null where a code has no evaluator (commands, lights, unnamed codes).
extern const ShapeEvaluator SHAPE_EVALUATORS[256];

// What the evaluators of one build share: the object, the angles and their sines and cosines per row
// and column (the same values a per-point evaluation would compute, taken once and kept while the row
// and column counts stay), the height map and the path-tube tilt.
struct ShapeContext {
    const ObjectRecord* object;
    const ModifierList* modifiers;
    int tableRows = -1, tableCols = -1;  // the counts the row and column tables below were made for
    double rowDeg[MESH_GRID_SIDE + 1], colDeg[MESH_GRID_SIDE + 1];        // 360 * i / rowCount, by column
    double rowFrac[MESH_GRID_SIDE + 1], colFrac[MESH_GRID_SIDE + 1];      // the degrees / 360
    double colCos[MESH_GRID_SIDE + 1], colSin[MESH_GRID_SIDE + 1];        // a = colDeg
    double halfCos[MESH_GRID_SIDE + 1], halfSin[MESH_GRID_SIDE + 1];      // b = rowDeg / 2
    double quarterCos[MESH_GRID_SIDE + 1], quarterSin[MESH_GRID_SIDE + 1];  // dome: rowDeg / 4
    double ringCos[MESH_GRID_SIDE + 1], ringSin[MESH_GRID_SIDE + 1];      // torus ring angle
    double faceCos, faceSin;  // box: alpha (faces 0-3) or beta (faces 4, 5)
    // Height map: level 0 of the material's displacement texture, locked once per build.
    gfx::Texture heightTexture;
    const uint8_t* heightBits;
    int heightPitch;
    int heightSide;
    double pathTilt;  // path tube: the tilt of the previous row, for the last row
    bool pathTiltSet;
};
extern ShapeContext shapeContext;

// Locks the current object's displacement texture for reading; a slot without a texture gives a
// map of zeros. Pair with unlockHeightMap at the end of the build.
void lockHeightMap();
void unlockHeightMap();
// Height byte of grid point (i, j): blue channel of texel (i, j), the last row and column wrapping
// to the first. Texels outside the texture read as 0.
int heightSample(int i, int j);

// Per grid: the object, the row and column tables, the box face angle and the path-tube state.
// Needs rowCount, colCount and boxFace of meshEval.
void prepareShapeGrid();
