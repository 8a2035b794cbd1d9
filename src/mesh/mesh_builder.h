// The mesh builder: turns the current object's shape and grid into a triangle list, every frame.
//
// buildMesh() evaluates the shape at each grid point, bends the point through the object's modifiers
// (and those of its linked objects), brings it into device coordinates with the camera, forms normals
// from neighbouring points and writes two triangles per grid cell into meshVertices. Everything here
// is scratch that the next build overwrites; nothing is allocated.
#pragma once
#include <cstddef>
#include <cstdint>

constexpr int MESH_GRID_SIDE = 256;                       // rows and columns are bytes
constexpr int MESH_GRID_CAPACITY = 65536;                 // grid points
constexpr int MESH_VERTEX_CAPACITY = 327680;              // vertices of one build
// The most grid cells (segU·segV) whose triangles fit in one build: six vertices a cell, six faces a box.
constexpr int MESH_GRID_CELL_LIMIT = MESH_VERTEX_CAPACITY / 6;
constexpr int BOX_GRID_CELL_LIMIT = MESH_VERTEX_CAPACITY / 36;
constexpr uint32_t MESH_VERTEX_DIFFUSE = 0xFFFFFFFFu;

// The single evaluation context shared by the builder, the shapes, the modifiers, the light set-up
// and the camera capture. Angles in degrees; the point in stored units while a shape evaluates it,
// in world units (stored / STORED_UNITS_PER_WORLD_UNIT) while the modifiers move it.
struct MeshEval {
    double evalX, evalY, evalZ;   // the point being built
    double rowIndex, colIndex;    // grid row i and column j of the point
    double rowCount, colCount;    // segV and segU of the object
    double rowDeg, colDeg;        // 360 * i / rowCount, 360 * j / colCount
    double rowFrac, colFrac;      // the degrees / 360; the modifiers may rewrite them (texture v, u)
    int32_t linkShift;            // 1 while a mode-2 linked object's modifiers are applied
    int32_t baseObject;           // index of the object whose mesh is built
    int32_t boxFace;              // face 0-5 while a box is built; kept afterwards
    uint8_t pointMask[MESH_GRID_SIDE][MESH_GRID_SIDE];  // [row][column]; 1 lets every modifier act
};
extern MeshEval meshEval;
// A copy of meshEval is its saved state (the box face a build leaves is read by the next one).
inline void restoreMeshEval(const MeshEval& saved) { meshEval = saved; }

// One evaluated grid point: device position, texture coordinates, normal.
struct GridPoint {
    double x, y, z;
    double u, v;
    double nx, ny, nz;
};
// Point (i, j) of a build is element i * (colCount + 1) + j.
extern GridPoint meshGrid[MESH_GRID_CAPACITY];

// The vertex handed to the device: position, normal, diffuse colour, one texture coordinate pair.
struct MeshVertex {
    float x, y, z;
    float nx, ny, nz;
    uint32_t diffuse;  // ARGB, always white
    float u, v;
};
static_assert(sizeof(MeshVertex) == 36);
static_assert(offsetof(MeshVertex, x) == 0 && offsetof(MeshVertex, nx) == 12);
static_assert(offsetof(MeshVertex, diffuse) == 24 && offsetof(MeshVertex, u) == 28);

extern MeshVertex meshVertices[MESH_VERTEX_CAPACITY];
extern int32_t primitiveCount;  // triangles of the last build

// Builds the current object's mesh into meshVertices and sets primitiveCount. Boxes (shapes 8-10)
// give six consecutive blocks of 6 * segU * segV vertices, face f first at block f. A grid whose
// vertices would not fit in meshVertices builds nothing (primitiveCount 0).
void buildMesh();
// Evaluates the grid (with boxFace chosen by the caller for boxes) and writes its triangles from
// vertex vertexBase on; sets primitiveCount to this grid's triangles.
void buildGrid(int32_t vertexBase);
// Evaluates every grid point of the current object, and the normals, into meshGrid.
void evaluateGrid();
// Reads every material's height texture back to the processor once, where height shapes read it:
// a texture's first read allocates its copy, which the frame path must not. Call once the textures
// are painted.
void readHeightMaps();

// The state at process start: every mask byte 1, everything else zero.
void resetMeshBuilder();
// Every mask byte 1: every modifier acts (before the light set-up evaluates the lights' origins).
void openPointMask();
