// applyModifiers in points per second for lists of 1, 8 and 32 entries, animated.
#include <benchmark/benchmark.h>

#include "mesh/mesh_builder.h"
#include "render/frame.h"
#include "scene/scene_tables.h"
#include "mesh/modifiers.h"

namespace {

// Appends to object 0 of scene 0 at position count. buildList sets count to 0 first, so each
// benchmark starts from an empty list.
void add(uint8_t kind, int16_t p0, int16_t p1, int16_t p2, int16_t p3, int16_t p4) {
    ModifierList& l = scene.modifiers[objectIndex(0, 0)];
    l.entries[l.count++] = Modifier{p0, p1, p2, p3, p4, kind};
}

// Animators first (for lists of more than one entry), then a mix of deformers and texture kinds.
void buildList(int length) {
    scene.modifiers[objectIndex(0, 0)].count = 0;
    // Fields are in Modifier order with the kind last, and add copies them back out in that order.
    static const Modifier MIX[] = {
        {0, 0, 0, 96, 40, 4},   {0, 0, 0, 16, 32, 23}, {0, 0, 0, 64, 16, 47}, {10, 0, 0, 200, 20, 0},
        {0, 0, 0, 0, 70, 19},   {0, 0, 0, 64, 30, 35}, {0, 0, 0, 128, 48, 31}, {5, 5, 5, 0, 0, 34},
    };
    // A list of one entry holds a single deformer and no animators.
    if (length == 1) return add(4, 0, 0, 0, 96, 40);
    add(58, 200, 300, 0, 100, 256);
    add(59, 0, 32, 0, 0, 32);
    add(60, 64, 64, 0, 32, 32);
    // The three animators fill slots 0 to 2, so k starts at 3. Length 8 adds MIX[3] to MIX[7];
    // length 32 cycles on through k % 8, with k = 8 taking MIX[0].
    for (int k = 3; k < length; ++k) {
        const Modifier& m = MIX[k % 8];
        add(m.kind, m.param0, m.param1, m.param2, m.param3, m.param4);
    }
}

void BM_ApplyModifiers(benchmark::State& state) {
    resetSceneTables();
    resetMeshBuilder();
    resetFrameState();
    modifierClock.animPhase = 7.25;
    selectScene(0);
    scene.objectCount[0] = 1;
    scene.objects[0].sizeX = scene.objects[0].sizeY = scene.objects[0].sizeZ = 64;
    buildList(static_cast<int>(state.range(0)));
    // 32 x 32 cells give 33 x 33 points, which matches the inclusive loops below.
    meshEval.rowCount = meshEval.colCount = 32;
    int64_t points = 0;
    for (auto _ : state) {
        for (int i = 0; i <= 32; ++i)
            for (int j = 0; j <= 32; ++j) {
                meshEval.rowIndex = i;
                meshEval.colIndex = j;
                meshEval.rowFrac = i / 32.0;
                meshEval.colFrac = j / 32.0;
                // The input is set afresh before every call, so each point starts from the same
                // position whatever the last call left in meshEval.
                meshEval.evalX = j * 0.05;
                meshEval.evalY = i * 0.05;
                meshEval.evalZ = 0.3;
                applyModifiers();
                benchmark::DoNotOptimize(meshEval.evalX);
            }
        // 33 * 33 = 1089 points per iteration.
        points += 33 * 33;
    }
    state.counters["points/s"] = benchmark::Counter(static_cast<double>(points), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ApplyModifiers)->ArgName("entries")->Arg(1)->Arg(8)->Arg(32);

}  // namespace

BENCHMARK_MAIN();
