// Hot reload of the built-in show's source (content/show/, read once into memory) after one edit:
// the wall-clock time of reloadShowSource, and in counters its compile and apply parts and the
// texture slots it painted again. Iterations edit forth and back, so every reload has a change to
// apply. On the recording null device (the texture programs run on the processor as on any device,
// a scene capture draws nothing) and on the offscreen GL device at 800 x 600, where the capture of
// a program painted again draws its scene. For comparison, the whole content step of a start.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "app/offscreen.h"
#include "content/content_loader.h"
#include "content/show_reload.h"
#include "content/show_tables.h"
#include "content/showlang/show_compiler.h"
#include "platform/gfx.h"
#include "render/device.h"

namespace {

const std::string SHOW_DIR = VORTELLE_SOURCE_DIR "/content/show/";
std::map<std::string, std::string> sources;

bool fromMemory(const std::string& path, std::string& text) {
    const auto it = sources.find(path);
    if (it == sources.end()) return false;
    text = it->second;
    return true;
}

// The player started on the built-in show's source, once per device.
bool started(gfx::Backend backend) {
    static int current = -1;
    if (current == static_cast<int>(backend)) return true;
    if (sources.empty())
        for (const auto& entry : std::filesystem::directory_iterator(SHOW_DIR)) {
            std::ifstream in(entry.path(), std::ios::binary);
            sources[entry.path().string()] = std::string(std::istreambuf_iterator<char>(in), {});
        }
    showlang::Diagnostics diags;
    if (!showlang::compileShow(SHOW_DIR + "main.show", showTables, diags, fromMemory)) return false;
    releaseDevice();
    std::string error;
    if (!startOffscreen(800, 600, backend, error)) {
        std::fprintf(stderr, "bench_reload: %s\n", error.c_str());
        return false;
    }
    current = static_cast<int>(backend);
    return true;
}

void reloadAfterEdit(benchmark::State& state, gfx::Backend backend, const char* file, const char* from, const char* to) {
    if (!started(backend)) {
        state.SkipWithError("the show did not start");
        return;
    }
    std::string& text = sources.at(SHOW_DIR + file);
    const std::string original = text;
    std::string edited = original;
    edited.replace(edited.find(from), std::string(from).size(), to);
    bool forth = false;
    double compileMs = 0, applyMs = 0;
    for (auto _ : state) {
        forth = !forth;
        text = forth ? edited : original;
        if (!reloadShowSource(SHOW_DIR + "main.show", fromMemory)) state.SkipWithError("the reload failed");
        compileMs += showReload.report.compileMs;
        applyMs += showReload.report.applyMs;
    }
    text = original;
    const double n = static_cast<double>(state.iterations());
    state.counters["compile_ms"] = compileMs / n;
    state.counters["apply_ms"] = applyMs / n;
    state.counters["slots_painted"] = static_cast<double>(showReload.report.regenerated.size());
}

// For comparison: what a start pays for the show's content (loadContent: every texture program).
void freshStart(benchmark::State& state, gfx::Backend backend) {
    if (!started(backend)) {
        state.SkipWithError("the show did not start");
        return;
    }
    for (auto _ : state) loadContent();
}

constexpr const char* MATERIAL = "materials.show";
constexpr const char* MATERIAL_FROM = "material em_fill diffuse=0.2,0.25,0.6";
constexpr const char* MATERIAL_TO = "material em_fill diffuse=0.3,0.25,0.6";
constexpr const char* TEXTURE = "tex_emergence.show";
constexpr const char* TEXTURE_FROM = "AddNse strength=14";
constexpr const char* TEXTURE_TO = "AddNse strength=15";

}  // namespace

BENCHMARK_CAPTURE(freshStart, content_null, gfx::Backend::Null)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(freshStart, content_gl, gfx::Backend::GL)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(reloadAfterEdit, material_colour_null, gfx::Backend::Null, MATERIAL, MATERIAL_FROM, MATERIAL_TO)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(reloadAfterEdit, texture_program_null, gfx::Backend::Null, TEXTURE, TEXTURE_FROM, TEXTURE_TO)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(reloadAfterEdit, material_colour_gl, gfx::Backend::GL, MATERIAL, MATERIAL_FROM, MATERIAL_TO)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(reloadAfterEdit, texture_program_gl, gfx::Backend::GL, TEXTURE, TEXTURE_FROM, TEXTURE_TO)
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
