// Mesh building speed: vertices per second for the common shapes with a few modifiers, the
// processor time of a frame's worth of builds (40 objects of 32 x 32), alone and with the draw calls
// on the null device, and a 64 x 64 torus with five modifiers against a plain loop that builds the same
// torus without them (the builder's overhead: the ratio of the two vertices/s figures).
#include <benchmark/benchmark.h>

#include <cmath>

#include "mesh/mesh_builder.h"
#include "mesh/modifiers.h"
#include "platform/gfx.h"
#include "scene/camera.h"
#include "render/device.h"
#include "render/frame.h"
#include "scene/scene_tables.h"
#include "scene/texture_slots.h"

namespace {

// Appends at position count and then bumps count, so entries pile up in call order on object
// `object` of scene 0 until something resets count. The kind goes last because it is the last
// field of Modifier; p0 to p4 fill the parameters in order.
void addModifier(int object, uint8_t kind, int16_t p0, int16_t p1, int16_t p2, int16_t p3, int16_t p4) {
    ModifierList& l = scene.modifiers[objectIndex(0, object)];
    l.entries[l.count++] = Modifier{p0, p1, p2, p3, p4, kind};
}

// A few modifiers of the kinds the show leans on: an animated swirl, a taper, a texture swirl.
void typicalModifiers(int object) {
    addModifier(object, 58, 0, 0, 0, 0, 300);
    addModifier(object, 60, 0, 0, 0, 0, 32);
    addModifier(object, 4, 0, 0, 0, 96, 40);
    addModifier(object, 23, 0, 0, 0, 16, 32);
    addModifier(object, 47, 0, 0, 0, 64, 16);
}

// Every benchmark starts from this same state. computeCameraBasis comes after setCamera so the
// basis is derived from the camera just set. The fixed animPhase makes animated modifiers give the
// same result on every build.
void setUpScene() {
    resetSceneTables();
    resetMeshBuilder();
    resetCamera();
    resetFrameState();
    setCamera({10, 20, 0, 300, -250, 120, 0.1, 1.0});
    computeCameraBasis();
    modifierClock.animPhase = 12.5;
    selectScene(0);
}

// The record is reset to its defaults first, so nothing from an earlier benchmark carries over.
// posX spaces objects 40 apart: index 3 sits at 120. The reference is returned so callers such as
// BM_TorusPlainLoop can read the record.
ObjectRecord& makeObject(int index, uint8_t shape, uint8_t seg) {
    ObjectRecord& o = scene.objects[objectIndex(0, index)];
    o = ObjectRecord{};
    o.shape = shape;
    o.sizeX = 90;
    o.sizeY = 70;
    o.sizeZ = 110;
    o.segU = o.segV = seg;
    o.texRepU = o.texRepV = 1;
    o.posX = static_cast<int16_t>(index * 40);
    return o;
}

// Returns at once if a device exists, so the device and the height texture are made only once per
// process, whichever benchmark asks first. The texture goes in slot 5 and is wired up as scene 0's
// displacement texture, with amount 20.
void nullDeviceWithHeightMap() {
    if (gfx::deviceExists()) return;
    gfx::DeviceDesc desc;
    desc.backend = gfx::Backend::Null;
    gfx::createDevice(desc);
    const gfx::Texture t = gfx::createTexture(64, false);
    const gfx::LockedRect r = gfx::lockTexture(t, gfx::LOCK_DISCARD);
    // The fill covers 64 rows of pitch bytes each; k * 7 wraps modulo 256 in the cast.
    for (int k = 0; k < 64 * r.pitch; ++k) r.bits[k] = static_cast<uint8_t>(k * 7);
    gfx::unlockTexture(t);
    textureSlots[5].texture = t;
    scene.displaceTexture[0] = 5;
    scene.displaceAmount[0] = 20;
}

void BM_BuildMesh(benchmark::State& state) {
    setUpScene();
    const auto shape = static_cast<uint8_t>(state.range(0));
    const auto seg = static_cast<uint8_t>(state.range(1));
    // Only the height plane needs a device and a height map; the other shapes build without one.
    if (shape == SHAPE_HEIGHT_PLANE) nullDeviceWithHeightMap();
    scene.objectCount[0] = 1;
    makeObject(0, shape, seg);
    typicalModifiers(0);
    selectObject(0);
    for (auto _ : state) {
        buildMesh();
        benchmark::DoNotOptimize(meshVertices[0]);
    }
    // primitiveCount is the triangle count of the last build, three vertices each. Every iteration
    // builds the same object, so the last count stands for all of them.
    const int64_t vertices = 3 * static_cast<int64_t>(primitiveCount);
    state.SetItemsProcessed(state.iterations() * vertices);
    state.counters["vertices/s"] = benchmark::Counter(static_cast<double>(state.iterations() * vertices),
                                                      benchmark::Counter::kIsRate);
}
BENCHMARK(BM_BuildMesh)
    ->ArgNames({"shape", "seg"})
    ->Args({SHAPE_ELLIPSOID, 32})
    ->Args({SHAPE_TUBE, 32})
    ->Args({SHAPE_TORUS, 32})
    ->Args({SHAPE_PLANE, 32})
    ->Args({SHAPE_HEIGHT_PLANE, 24})
    ->Args({SHAPE_BOX, 16});

// A 64 x 64 torus with the five typical modifiers. Compare its vertices/s with BM_TorusPlainLoop,
// which makes 6 * 64 * 64 vertices per iteration.
void BM_TorusFiveModifiers(benchmark::State& state) {
    setUpScene();
    scene.objectCount[0] = 1;
    makeObject(0, SHAPE_TORUS, 64);
    typicalModifiers(0);
    selectObject(0);
    for (auto _ : state) {
        buildMesh();
        benchmark::DoNotOptimize(meshVertices[0]);
    }
    state.counters["vertices/s"] = benchmark::Counter(static_cast<double>(state.iterations()) * 3 * primitiveCount,
                                                      benchmark::Counter::kIsRate);
}
BENCHMARK(BM_TorusFiveModifiers);

// The same torus written out by hand: the shape's sines per point, the camera, a normal from the next
// column and row, two triangles a cell. What any builder has to do at least.
struct PlainTorus {
    // A closed n x n grid of cells needs n + 1 points a side, so 65 x 65 points. The vertex array
    // holds six vertices (two triangles) for each of the 64 x 64 cells.
    GridPoint grid[65 * 65];
    MeshVertex vertices[6 * 64 * 64];
};
PlainTorus plainTorus;
constexpr double DEG = 0.017453292519943295;

void plainTorusPoints(const ObjectRecord& o, int n) {
    const CameraState& cam = camera.cameraState;
    for (int i = 0; i <= n; ++i) {
        const double ring = 360.0 * i / n * DEG;
        for (int j = 0; j <= n; ++j) {
            const double a = 360.0 * j / n * DEG;
            // 0.015625 is 1/64. With sizeY 70 and a = 0, r = 70/64 + 1 = 2.09375; after the sizeZ
            // of 110 below, y at ring 0 is about -230.3. Each point is offset by the object's
            // position minus the camera target, then divided by 64 before cameraTransform.
            const double r = o.sizeY * std::cos(a) * 0.015625 + 1;
            const double x = -o.sizeX * std::sin(a) * 0.015625 * o.sizeZ;
            const double y = -r * std::cos(ring) * o.sizeZ;
            const double z = r * std::sin(ring) * o.sizeZ;
            const Vec3d d = cameraTransform((x + o.posX - cam.targetX) / 64, (y + o.posY - cam.targetY) / 64,
                                            (z + o.posZ - cam.targetZ) / 64);
            // u runs along the columns (j / n) and v down the rows (i / n). The normal is left at
            // zero here and filled in by plainTorusNormals.
            plainTorus.grid[i * (n + 1) + j] = {d.x * cam.scale, d.y * cam.scale, d.z * cam.scale,
                                                static_cast<double>(j) / n, static_cast<double>(i) / n, 0, 0, 0};
        }
    }
}

void plainTorusNormals(int n) {
    const int stride = n + 1;
    for (int i = 0; i <= n; ++i)
        for (int j = 0; j <= n; ++j) {
            GridPoint& p = plainTorus.grid[i * stride + j];
            // The neighbours wrap with % n, so the last column and row reach column or row 1 (for
            // n = 64, (64 + 1) % 64 = 1). The normal is the normalised cross product of the edge
            // to the next column and the edge to the next row.
            const GridPoint& pu = plainTorus.grid[i * stride + (j + 1) % n];
            const GridPoint& pv = plainTorus.grid[((i + 1) % n) * stride + j];
            const double ux = pu.x - p.x, uy = pu.y - p.y, uz = pu.z - p.z;
            const double vx = pv.x - p.x, vy = pv.y - p.y, vz = pv.z - p.z;
            const double nx = uy * vz - uz * vy, ny = uz * vx - ux * vz, nz = ux * vy - uy * vx;
            const double k = 1 / std::sqrt(nx * nx + ny * ny + nz * nz);
            p.nx = nx * k;
            p.ny = ny * k;
            p.nz = nz * k;
        }
}

// Each cell makes triangles (g0, g1, g[stride]) and (g1, g[stride + 1], g[stride]). g[stride] is
// the same column one row down, because a row holds n + 1 points.
void plainTorusTriangles(int n) {
    const int stride = n + 1;
    const auto vertex = [](const GridPoint& g) {
        return MeshVertex{static_cast<float>(g.x),  static_cast<float>(g.y),  static_cast<float>(g.z),
                          static_cast<float>(g.nx), static_cast<float>(g.ny), static_cast<float>(g.nz),
                          MESH_VERTEX_DIFFUSE,      static_cast<float>(g.u),  static_cast<float>(g.v)};
    };
    // out moves on six vertices per cell, so n = 64 writes exactly 6 * 64 * 64 = 24576 vertices,
    // the size of the array.
    MeshVertex* out = plainTorus.vertices;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j, out += 6) {
            const GridPoint* g = plainTorus.grid + i * stride + j;
            out[0] = vertex(g[0]);
            out[1] = out[3] = vertex(g[1]);
            out[2] = out[5] = vertex(g[stride]);
            out[4] = vertex(g[stride + 1]);
        }
}

void BM_TorusPlainLoop(benchmark::State& state) {
    setUpScene();
    // No modifiers and no selectObject: the loop reads the object record directly.
    const ObjectRecord& o = makeObject(0, SHAPE_TORUS, 64);
    for (auto _ : state) {
        plainTorusPoints(o, 64);
        plainTorusNormals(64);
        plainTorusTriangles(64);
        benchmark::DoNotOptimize(plainTorus.vertices[0]);
    }
    state.counters["vertices/s"] = benchmark::Counter(static_cast<double>(state.iterations()) * 6 * 64 * 64,
                                                      benchmark::Counter::kIsRate);
}
BENCHMARK(BM_TorusPlainLoop);

// 40 objects of 32 x 32 over the common shapes, each with the typical modifiers.
void frameScene() {
    setUpScene();
    // The shapes cycle with k % 5, so each of the five shapes gets 8 of the 40 objects.
    static const uint8_t SHAPES[] = {SHAPE_ELLIPSOID, SHAPE_TUBE, SHAPE_TORUS, SHAPE_PLANE, SHAPE_DOME};
    scene.objectCount[0] = 40;
    for (int k = 0; k < 40; ++k) {
        makeObject(k, SHAPES[k % 5], 32);
        typicalModifiers(k);
    }
}

void BM_Frame40Objects(benchmark::State& state) {
    frameScene();
    // Argument 1 adds a draw call after each build, and only then is the null device created.
    const bool submit = state.range(0) != 0;
    if (submit) nullDeviceWithHeightMap();
    for (auto _ : state) {
        for (int k = 0; k < 40; ++k) {
            // Each object is selected before it is built, and the draw below uses that build's
            // primitiveCount and meshVertices before the next object replaces them.
            selectObject(static_cast<uint8_t>(k));
            buildMesh();
            if (submit)
                gfx::drawPrimitiveUp(gfx::PT_TRIANGLELIST, static_cast<uint32_t>(primitiveCount), meshVertices,
                                     sizeof(MeshVertex));
        }
        benchmark::DoNotOptimize(meshVertices[0]);
    }
    // One iteration is one frame of 40 builds, so this rate counts frames per second.
    state.counters["frames/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Frame40Objects)->ArgName("submit")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
