#include "mesh/mesh_builder.h"

#include <cstring>

#include "mesh/mesh_normals.h"
#include "mesh/modifiers.h"
#include "mesh/shape_catalogue.h"
#include "platform/check.h"
#include "scene/camera.h"
#include "scene/shape_traits.h"

MeshEval meshEval;
GridPoint meshGrid[MESH_GRID_CAPACITY];
MeshVertex meshVertices[MESH_VERTEX_CAPACITY];
int32_t primitiveCount;

namespace {

// Objects visited by the current point's link chain: an object is visited when its stamp equals the
// point's, so starting a new point is one increment instead of clearing 256 flags.
struct LinkVisits {
    uint32_t stamp[OBJECT_SLOTS];
    uint32_t current;
};
LinkVisits linkVisits;

// Grid points converted to the device's vertex once, then copied into the six vertices of each cell.
MeshVertex gridVertices[MESH_GRID_CAPACITY];

void startLinkVisits() {
    if (++linkVisits.current == 0) {  // wrapped: forget every old stamp
        std::memset(linkVisits.stamp, 0, sizeof linkVisits.stamp);
        linkVisits.current = 1;
    }
}

// The object's own modifiers, then those of its link, of that object's link and so on, each object
// at most once per point. Once a mode-2 link has been followed the rest of the chain sees the point
// shifted by the base object's position.
void applyModifierChain(uint8_t base) {
    meshEval.linkShift = 0;
    meshEval.baseObject = base;
    startLinkVisits();
    uint8_t* cursor = &scene.objectCursor[scene.currentScene];
    for (;;) {
        applyModifiers();
        const ObjectRecord& o = currentObject();
        const uint8_t link = o.linkObj;
        if ((o.linkMode != 1 && o.linkMode != 2) || link == base || linkVisits.stamp[link] == linkVisits.current)
            break;
        linkVisits.stamp[link] = linkVisits.current;
        if (o.linkMode == 2) meshEval.linkShift = 1;
        *cursor = link;
    }
    *cursor = base;
    meshEval.linkShift = 0;
}

// Screen rectangle: the object's own modifiers, its position in x and y only, no camera; the point is
// already in view units and lands in device coordinates with the second and third axes exchanged.
void placeScreenPoint(const ObjectRecord& o, uint8_t base, GridPoint& p) {
    meshEval.linkShift = 0;
    meshEval.baseObject = base;
    applyModifiers();
    meshEval.evalX += o.posX / STORED_UNITS_PER_WORLD_UNIT;
    meshEval.evalY += o.posY / STORED_UNITS_PER_WORLD_UNIT;
    p.x = meshEval.evalX;
    p.y = meshEval.evalZ;
    p.z = meshEval.evalY;
}

void placeWorldPoint(const ObjectRecord& o, uint8_t base, GridPoint& p) {
    const CameraState& cam = camera.cameraState;
    // A billboard's shape is an offset added after the camera rotation, so it always faces the viewer.
    double ox = 0, oy = 0, oz = 0;
    const bool billboard = o.shape == SHAPE_BILLBOARD;
    if (billboard) {
        ox = meshEval.evalX / STORED_UNITS_PER_WORLD_UNIT * cam.scale;
        oy = meshEval.evalY / STORED_UNITS_PER_WORLD_UNIT * cam.scale;
        oz = meshEval.evalZ / STORED_UNITS_PER_WORLD_UNIT * cam.scale;
        meshEval.evalX = meshEval.evalY = meshEval.evalZ = 0;
    }
    meshEval.evalX /= STORED_UNITS_PER_WORLD_UNIT;
    meshEval.evalY /= STORED_UNITS_PER_WORLD_UNIT;
    meshEval.evalZ /= STORED_UNITS_PER_WORLD_UNIT;
    applyModifierChain(base);
    const Vec3d d = cameraTransform(meshEval.evalX + (o.posX - cam.targetX) / STORED_UNITS_PER_WORLD_UNIT,
                                    meshEval.evalY + (o.posY - cam.targetY) / STORED_UNITS_PER_WORLD_UNIT,
                                    meshEval.evalZ + (o.posZ - cam.targetZ) / STORED_UNITS_PER_WORLD_UNIT);
    p.x = d.x * cam.scale;
    p.y = d.y * cam.scale;
    p.z = d.z * cam.scale;
    if (billboard) {
        p.x += ox;
        p.y += oz;
        p.z += oy;
    }
}

// Every mask byte a build can address back to 1. Reads outside a build (lights, camera capture) use
// the grid position the last build left, which lies inside the region reset here.
void resetPointMask(int rows, int cols) {
    for (int i = 0; i <= rows; ++i) std::memset(meshEval.pointMask[i], 1, static_cast<size_t>(cols) + 1);
}

bool fitsVertexArray(const ObjectRecord& o) {
    const int32_t cells = o.segU * o.segV;
    return cells <= (shapeTraits(o.shape).box ? BOX_GRID_CELL_LIMIT : MESH_GRID_CELL_LIMIT);
}

}  // namespace

void evaluateGrid() {
    setModifierClockRate(256);
    const ObjectRecord& o = currentObject();
    const uint8_t base = currentObjectIndex();
    const int rows = o.segV;
    const int cols = o.segU;
    VORTELLE_CHECK((rows + 1) * (cols + 1) <= MESH_GRID_CAPACITY);  // segments are bytes
    meshEval.rowCount = rows;
    meshEval.colCount = cols;
    resetPointMask(rows, cols);
    prepareShapeGrid();
    // Codes without an evaluator put every point at the object's origin.
    const ShapeEvaluator evaluate = SHAPE_EVALUATORS[o.shape];
    const bool screen = o.shape == SHAPE_SCREEN_RECT;
    GridPoint* p = meshGrid;
    beginModifierBuild();
    for (int i = 0; i <= rows; ++i) {
        for (int j = 0; j <= cols; ++j, ++p) {
            meshEval.rowIndex = i;
            meshEval.colIndex = j;
            meshEval.rowDeg = shapeContext.rowDeg[i];
            meshEval.colDeg = shapeContext.colDeg[j];
            meshEval.rowFrac = shapeContext.rowFrac[i];
            meshEval.colFrac = shapeContext.colFrac[j];
            if (evaluate)
                evaluate();
            else
                meshEval.evalX = meshEval.evalY = meshEval.evalZ = 0;
            if (screen)
                placeScreenPoint(o, base, *p);
            else
                placeWorldPoint(o, base, *p);
            p->u = o.texRepU * meshEval.colFrac;
            p->v = o.texRepV * meshEval.rowFrac;
        }
    }
    endModifierBuild();
    computeGridNormals(rows, cols, o.normMode);
}

void buildGrid(int32_t vertexBase) {
    evaluateGrid();
    const int rows = static_cast<int>(meshEval.rowCount);
    const int cols = static_cast<int>(meshEval.colCount);
    const int points = (rows + 1) * (cols + 1);
    for (int k = 0; k < points; ++k) {
        const GridPoint& g = meshGrid[k];
        gridVertices[k] = {static_cast<float>(g.x),  static_cast<float>(g.y),  static_cast<float>(g.z),
                           static_cast<float>(g.nx), static_cast<float>(g.ny), static_cast<float>(g.nz),
                           MESH_VERTEX_DIFFUSE,      static_cast<float>(g.u),  static_cast<float>(g.v)};
    }
    MeshVertex* out = meshVertices + vertexBase;
    const int stride = cols + 1;
    for (int i = 0; i < rows; ++i) {
        for (int j = 0; j < cols; ++j) {
            const MeshVertex& a = gridVertices[i * stride + j];
            const MeshVertex& b = gridVertices[i * stride + j + 1];
            const MeshVertex& c = gridVertices[(i + 1) * stride + j];
            const MeshVertex& d = gridVertices[(i + 1) * stride + j + 1];
            out[0] = a;
            out[1] = b;
            out[2] = c;
            out[3] = b;
            out[4] = d;
            out[5] = c;
            out += 6;
        }
    }
    primitiveCount = 2 * rows * cols;
}

void buildMesh() {
    const ObjectRecord& o = currentObject();
    if (!fitsVertexArray(o)) {
        primitiveCount = 0;
        return;
    }
    const ShapeTraits& traits = shapeTraits(o.shape);
    const bool height = traits.heightMapped;
    if (height) lockHeightMap();
    if (traits.box) {
        for (int f = 0; f < 6; ++f) {
            meshEval.boxFace = f;
            buildGrid(6 * o.segU * o.segV * f);
        }
        primitiveCount = 12 * o.segU * o.segV;
    } else {
        buildGrid(0);
    }
    if (height) unlockHeightMap();
}

void openPointMask() { std::memset(meshEval.pointMask, 1, sizeof meshEval.pointMask); }

void resetMeshBuilder() {
    std::memset(&meshEval, 0, sizeof meshEval);
    std::memset(meshEval.pointMask, 1, sizeof meshEval.pointMask);
    primitiveCount = 0;
    std::memset(&linkVisits, 0, sizeof linkVisits);
}

// The mask starts all 1 at process start, before any build has reset it.
namespace {
const bool meshBuilderReady = (resetMeshBuilder(), true);
}
