// A whole show from untrusted tables (input: table_framing.h): the player's checks, and for tables
// that pass them the loader's unpacking into the live tables on the null device, then a few frames
// at the times the timeline's events come due, so every command runs on the unpacked state.
// Texture programs only run when they are small (their own harness covers them at length);
// otherwise the show gets an empty program table, which is a valid show as well.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "content/show_loader.h"
#include "content/show_tables.h"
#include "render/frame.h"
#include "content/content_loader.h"
#include "sequence/timeline.h"
#include "app/engine_reset.h"
#include "table_framing.h"
#include "texgen/texture_programs.h"

namespace {

constexpr size_t TEXTURE_PIXEL_BUDGET = 1u << 17;  // pixels over all bitmaps of all programs
constexpr int MAX_FRAMES = 12;

// Pixels of every bitmap the programs create; the table has passed validation.
size_t texturePixels(const std::vector<uint8_t>& textures) {
    TexProgramTable table;
    if (!splitTextureTable(textures.data(), textures.size(), table)) return 0;
    TexStreamWalker walk(table.stream, table.streamSize, table.opArgCount);
    TexProgramHeader header;
    TexInstructionView ins;
    size_t pixels = 0;
    for (uint32_t program = 0; program < table.programsRun() && walk.readHeader(header); ++program) {
        const auto side = static_cast<size_t>(texSideOf(header.sizeCode));
        pixels += (header.stepCount + 1u) * side * side;
        for (uint32_t i = 0; i < header.instructions(); ++i) walk.readInstruction(ins);
    }
    return pixels;
}

void play() {
    resetEngine(gfx::Backend::Null);
    useDisplaySettings(DisplaySettings{64, 48, 1});
    if (!initDevice(0, shell.displaySettings)) __builtin_trap();
    loadContent();
    showStart();
    // One frame at the start, then one just after each event is due, in time order.
    std::vector<uint32_t> times{0};
    for (int e = 0; e < timeline.eventCount; ++e)
        times.push_back(static_cast<uint32_t>(eventTimeMs(timeline.events[e])) + 1);
    std::sort(times.begin(), times.end());
    times.erase(std::unique(times.begin(), times.end()), times.end());
    if (times.size() > MAX_FRAMES) times.resize(MAX_FRAMES);
    for (uint32_t t : times) {
        os::advanceVirtualClock(t);
        renderFrame();
    }
    releaseDevice();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ShowTables t;
    splitFramedTables(data, size, t);
    std::string error;
    if (!validateShowTables(t, error)) {
        // A refusal names the table it found at fault.
        if (error.find(".bin") == std::string::npos) __builtin_trap();
        return 0;
    }
    if (texturePixels(t.textures) > TEXTURE_PIXEL_BUDGET) {
        t.textures = makeTextureTable(nullptr, 0, 0);
        if (!validateShowTables(t, error)) return 0;
    }
    showTables = std::move(t);
    play();
    showTables = ShowTables{};
    return 0;
}
