// Mesh building speed: vertices per second for the common shapes with a few modifiers, and the
// processor time of a frame's worth of builds (40 objects of 32 x 32), alone and with the draw calls
// on the null device.
#include <benchmark/benchmark.h>

#include "mesh/mesh_builder.h"
#include "mesh/modifiers.h"
#include "platform/gfx.h"
#include "scene/camera.h"
#include "render/device.h"
#include "render/frame.h"
#include "scene/scene_tables.h"
#include "scene/texture_slots.h"

namespace {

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

void setUpScene() {
    resetSceneTables();
    resetMeshBuilder();
    resetCamera();
    resetFrameState();
    camera.cameraState = {10, 20, 0, 300, -250, 120, 0.1, 1.0};
    computeCameraBasis();
    modifierClock.animPhase = 12.5;
    scene.currentScene = 0;
}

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

void nullDeviceWithHeightMap() {
    if (gfx::deviceExists()) return;
    gfx::DeviceDesc desc;
    desc.backend = gfx::Backend::Null;
    gfx::createDevice(desc);
    const gfx::Texture t = gfx::createTexture(64, false);
    const gfx::LockedRect r = gfx::lockTexture(t, gfx::LOCK_DISCARD);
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
    if (shape == SHAPE_HEIGHT_PLANE) nullDeviceWithHeightMap();
    scene.objectCount[0] = 1;
    makeObject(0, shape, seg);
    typicalModifiers(0);
    selectObject(0);
    for (auto _ : state) {
        buildMesh();
        benchmark::DoNotOptimize(meshVertices[0]);
    }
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

// 40 objects of 32 x 32 over the common shapes, each with the typical modifiers.
void frameScene() {
    setUpScene();
    static const uint8_t SHAPES[] = {SHAPE_ELLIPSOID, SHAPE_TUBE, SHAPE_TORUS, SHAPE_PLANE, SHAPE_DOME};
    scene.objectCount[0] = 40;
    for (int k = 0; k < 40; ++k) {
        makeObject(k, SHAPES[k % 5], 32);
        typicalModifiers(k);
    }
}

void BM_Frame40Objects(benchmark::State& state) {
    frameScene();
    const bool submit = state.range(0) != 0;
    if (submit) nullDeviceWithHeightMap();
    for (auto _ : state) {
        for (int k = 0; k < 40; ++k) {
            selectObject(static_cast<uint8_t>(k));
            buildMesh();
            if (submit)
                gfx::drawPrimitiveUp(gfx::PT_TRIANGLELIST, static_cast<uint32_t>(primitiveCount), meshVertices,
                                     sizeof(MeshVertex));
        }
        benchmark::DoNotOptimize(meshVertices[0]);
    }
    state.counters["frames/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Frame40Objects)->ArgName("submit")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
