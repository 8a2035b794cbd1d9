/*
 * Starts the point at the origin, applies the modifiers and returns where it lands.
 */
#include "mesh/mesh_builder.h"
#include "mesh/modifiers.h"

CapturedPoint modifiedOrigin() {
    meshEval.evalX = 0;
    meshEval.evalY = 0;
    meshEval.evalZ = 0;
    applyModifiers();
    return {meshEval.evalX, meshEval.evalY, meshEval.evalZ};
}
