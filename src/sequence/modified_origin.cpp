/*
 * Runs the current object's modifiers on the point (0, 0, 0) and returns where they move it.
 */
#include "mesh/mesh_builder.h"
#include "sequence/camera_capture.h"
#include "sequence/modifiers.h"

CapturedPoint modifiedOrigin() {
    meshEval.evalX = 0;
    meshEval.evalY = 0;
    meshEval.evalZ = 0;
    applyModifiers();
    return {meshEval.evalX, meshEval.evalY, meshEval.evalZ};
}
