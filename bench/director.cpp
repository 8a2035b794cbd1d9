// directorUpdate with a full timeline still to come and every animation list full: 255 events
// scanned, 256 material slides, 255 object slides over 64-entry modifier lists, 255 path runs and
// a camera spline, all running. Then seeking the built-in show: a seek to a random time with every
// snapshot taken, the first pass that takes them, and taking and restoring one snapshot.
#include <benchmark/benchmark.h>

#include <random>
#include <string>

#include "app/offscreen.h"
#include "app/shell.h"
#include "content/builtin_show.h"
#include "platform/os.h"
#include "scene/camera.h"
#include "render/device.h"
#include "scene/scene_tables.h"
#include "sequence/director.h"
#include "sequence/paths.h"
#include "sequence/show_seek.h"
#include "sequence/show_snapshot.h"
#include "sequence/slides.h"
#include "sequence/timeline.h"

namespace {

constexpr double LONG_MS = 100000.0;

void fillScene() {
    for (int i = 0; i < 255; ++i) {
        ObjectRecord& src = scene.objects[objectIndex(1, i)];
        src.posX = static_cast<int16_t>(i * 10);
        src.sizeY = 500;
        ModifierList& list = scene.modifiers[objectIndex(1, i)];
        list.count = MODIFIER_SLOTS;
        for (int m = 0; m < MODIFIER_SLOTS; ++m)
            list.entries[m] = {static_cast<int16_t>(m), 100, static_cast<int16_t>(-m), 7, 9, 1};
    }
    ObjectRecord& curve = scene.objects[objectIndex(3, 0)];
    curve.shape = SHAPE_KEY_CURVE;
    ModifierList& keys = scene.modifiers[objectIndex(3, 0)];
    keys.count = MODIFIER_SLOTS;
    for (int k = 0; k < MODIFIER_SLOTS; ++k)
        keys.entries[k] = {static_cast<int16_t>(k * 50), static_cast<int16_t>((k % 5) * 40), static_cast<int16_t>(k), 0, 0, 0};
    for (int p = 0; p < 64; ++p) setCameraPreset(p, {0, 0, 0, p * 30.0, p * 5.0, 100, 0, 1});
    for (int j = 0; j < MATERIAL_COUNT; ++j) scene.materials[j].Diffuse.r = static_cast<float>(j) / 255;
}

void fillTimeline() {
    timeline.eventCount = MAX_EVENTS;
    for (int e = 0; e < MAX_EVENTS; ++e) {
        TimelineEvent& ev = timeline.events[e];
        ev.minutes = 10;  // all still to come: every one is converted and compared each frame
        ev.commandCount = 1;
    }
}

void startEverything() {
    director.eventTime = 0;
    buildObjectPath(0, 3, 0);
    buildCameraPath(1, 60, 1);
    startCameraSpline(1, 1, 0, LONG_MS);
    for (int j = 0; j < MATERIAL_SLIDE_SLOTS; ++j)
        startMaterialSlide(static_cast<uint8_t>(j), static_cast<uint8_t>(255 - j), 0, LONG_MS);
    for (int i = 0; i < MAX_OBJECT_SLIDES; ++i)
        startObjectSlide(2, static_cast<uint8_t>(i), 1, static_cast<uint8_t>(i), 0, LONG_MS);
    for (int i = 0; i < MAX_PATH_RUNS; ++i) startPathRun(4, static_cast<uint8_t>(i), 0, LONG_MS);
}

void BM_DirectorUpdateFull(benchmark::State& state) {
    resetSceneTables();
    resetDirector();
    resetTimeline();
    fillScene();
    fillTimeline();
    os::setVirtualClock(true, 0);
    showStart();
    startEverything();
    uint32_t now = 0;
    for (auto _ : state) {
        // Stay inside the animations' time so every list stays full.
        now = now >= 90000 ? 1 : now + 1;
        os::advanceVirtualClock(now);
        directorUpdate();
        benchmark::DoNotOptimize(scene.objects[objectIndex(2, 100)].posX);
    }
    if (slides.objectSlideCount != MAX_OBJECT_SLIDES || paths.pathRunCount != MAX_PATH_RUNS)
        state.SkipWithError("an animation list emptied during the run");
    state.SetItemsProcessed(state.iterations());
    os::setVirtualClock(false, 0);
}
BENCHMARK(BM_DirectorUpdateFull)->Unit(benchmark::kMicrosecond);

// ---- Seeking the built-in show ----

// The built-in show started offscreen on the recording device, with its seek cache started.
bool startShowForSeeking(benchmark::State& state) {
    useBuiltinShow();
    std::string error;
    if (!startOffscreen(160, 120, gfx::Backend::Null, error)) {
        state.SkipWithError(error.c_str());
        return false;
    }
    startSeekCache();
    return true;
}

void stopShow(benchmark::State& state) {
    state.counters["cache MB"] = static_cast<double>(seekCacheBytes()) / 1e6;
    resetSeekCache();
    releaseDevice();
    os::setVirtualClock(false, 0);
}

// As an editor seeks once every snapshot has been passed.
void BM_SeekToRandomTime(benchmark::State& state) {
    if (!startShowForSeeking(state)) return;
    seekToMs(SHOW_LENGTH_MS);
    std::mt19937 random(7);
    std::uniform_real_distribution<double> anywhere(0, SHOW_LENGTH_MS);
    for (auto _ : state) seekToMs(anywhere(random));
    stopShow(state);
}
BENCHMARK(BM_SeekToRandomTime)->Unit(benchmark::kMillisecond);

// The first seek to the end: the director runs the whole show and takes every snapshot.
void BM_SeekFirstPassToTheEnd(benchmark::State& state) {
    if (!startShowForSeeking(state)) return;
    for (auto _ : state) {
        state.PauseTiming();
        restoreSnapshotBase();
        startSeekCache();
        state.ResumeTiming();
        seekToMs(SHOW_LENGTH_MS);
    }
    stopShow(state);
}
BENCHMARK(BM_SeekFirstPassToTheEnd)->Unit(benchmark::kMillisecond);

// Taking and restoring the snapshot of a moment in the middle of the show.
void BM_TakeSnapshot(benchmark::State& state) {
    if (!startShowForSeeking(state)) return;
    seekToMs(SHOW_LENGTH_MS / 2);
    ShowSnapshot snapshot;
    for (auto _ : state) takeSnapshot(snapshot);
    state.counters["snapshot KB"] = static_cast<double>(snapshot.bytes.size()) / 1e3;
    stopShow(state);
}
BENCHMARK(BM_TakeSnapshot)->Unit(benchmark::kMillisecond);

void BM_RestoreSnapshot(benchmark::State& state) {
    if (!startShowForSeeking(state)) return;
    seekToMs(SHOW_LENGTH_MS / 2);
    ShowSnapshot snapshot;
    takeSnapshot(snapshot);
    for (auto _ : state) restoreSnapshot(snapshot);
    stopShow(state);
}
BENCHMARK(BM_RestoreSnapshot)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
