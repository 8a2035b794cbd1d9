// Damaged shows: every table of a valid show is mutated at random (bytes changed, cut short,
// grown) and then either refused with a message or played for a few frames. Nothing may crash or
// read outside a table; run under AddressSanitizer this is where such reads show up.
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "content/show_loader.h"
#include "content/show_tables.h"
#include "content/showlang/show_compiler.h"
#include "render/frame.h"
#include "content/content_loader.h"
#include "app/engine_reset.h"

namespace {

ShowTables featureShow() {
    ShowTables raw;
    showlang::Diagnostics diags;
    const std::string source = std::string(VORTELLE_SOURCE_DIR) + "/tests/showc/feature.show";
    if (!showlang::compileShow(source, raw, diags)) return {};
    return ShowTables{raw.scenes, raw.materials, raw.presets, raw.timeline, raw.textures, raw.font};
}

void mutate(std::vector<uint8_t>& table, std::mt19937& random) {
    if (table.empty()) return;
    std::uniform_int_distribution<size_t> at(0, table.size() - 1);
    switch (random() % 4) {
        case 0: table[at(random)] = static_cast<uint8_t>(random()); break;
        case 1: table[at(random)] ^= static_cast<uint8_t>(1u << (random() % 8)); break;
        case 2: table.resize(at(random)); break;
        default: table.insert(table.begin() + static_cast<std::ptrdiff_t>(at(random)), static_cast<uint8_t>(random())); break;
    }
}

void play(const ShowTables& tables) {
    resetEngine(gfx::Backend::Null);
    showTables = tables;
    useDisplaySettings(DisplaySettings{64, 48, 1});
    ASSERT_TRUE(initDevice(0, shell.displaySettings));
    loadContent();
    showStart();
    selectScene(2);
    for (uint32_t k = 0; k < 8; ++k) {
        os::advanceVirtualClock(k * 2000);  // two seconds a frame: every event of the show comes due
        renderFrame();
    }
    releaseDevice();
}

TEST(MutatedTables, AreRefusedWithAMessageOrPlayWithoutHarm) {
    const ShowTables valid = featureShow();
    ASSERT_FALSE(valid.scenes.empty());
    std::string error;
    ASSERT_TRUE(validateShowTables(valid, error)) << error;
    std::mt19937 random(20261213);
    int refused = 0, played = 0;
    // More rounds for a long run: VORTELLE_FUZZ_ROUNDS=100000 under AddressSanitizer.
    const char* rounds = std::getenv("VORTELLE_FUZZ_ROUNDS");
    const int total = rounds ? std::atoi(rounds) : 300;
    for (int round = 0; round < total; ++round) {
        ShowTables t = valid;
        std::vector<uint8_t>* tables[] = {&t.scenes, &t.materials, &t.presets, &t.timeline, &t.textures};
        for (int n = 1 + static_cast<int>(random() % 3); n > 0; --n) mutate(*tables[random() % 5], random);
        error.clear();
        if (!validateShowTables(t, error)) {
            EXPECT_NE(error.find(".bin"), std::string::npos) << "a refusal names its table: " << error;
            ++refused;
            continue;
        }
        play(t);
        ++played;
    }
    // Both outcomes occur, so both paths were exercised.
    EXPECT_GT(refused, 0);
    EXPECT_GT(played, 0);
}

}  // namespace
