/*
 * Prints a hash line for each texture program of the chosen show. A GL device is made offscreen,
 * the content tables are loaded, and the texture stage runs with texResultHook set to printResult,
 * which formats each result it is given and writes it to stdout.
 */
#include "app/slot_hashes.h"

#include <cstdio>
#include <string>

#include "app/offscreen.h"
#include "content/content_loader.h"
#include "content/show_tables.h"
#include "render/device.h"
#include "texgen/texture_hash.h"
#include "texgen/texture_stage.h"

namespace {

void printResult(uint8_t slot, uint8_t slotMode, int32_t side, const uint8_t* bitmap) {
    char line[96];
    formatSlotHash(line, sizeof line, slot, slotMode, side, bitmap);
    std::printf("%s\n", line);
}

}  // namespace

int printSlotHashes(int width, int height) {
    std::string error;
    if (!startOffscreenDevice(width, height, gfx::Backend::GL, error)) {
        std::fprintf(stderr, "vortelle: %s\n", error.c_str());
        return 1;
    }
    // A scene capture draws the show's own scene, as at the player's start.
    loadContentTables();
    texResultHook = printResult;
    buildTextures(showTables.textures.data(), showTables.textures.size());
    texResultHook = nullptr;
    std::fflush(stdout);
    releaseDevice();
    return 0;
}
