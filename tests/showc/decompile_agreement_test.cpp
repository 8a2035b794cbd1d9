// The player and showc read stored tables alike. Words of a valid show are changed at random where
// the player ignores or reinterprets them: high bytes of counts, kinds and byte columns, high parts
// past 255, low parts past 255 (which move the value), bytes after the last list or event, high
// bytes of the event count. The player accepts every such table; showc must decompile it with a
// warning, and the source it prints must build tables that load the same live state.
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "content/show_loader.h"
#include "content/showlang/show_compiler.h"
#include "showc/loaded_state.h"
#include "showc/showc_test_support.h"

namespace {

// Offsets of the words whose high byte the player ignores, and of the low-part words, in a scene
// stream the writer made.
struct StreamWords {
    std::vector<size_t> ignoredHighBytes;  // counts, kinds, byte columns, high parts
    std::vector<size_t> lowParts;
};

StreamWords mapWords(const std::vector<uint8_t>& t) {
    auto word = [&t](size_t at) { return static_cast<size_t>(t[at] | t[at + 1] << 8); };
    constexpr bool LOW_PART[23] = {false, false, false, false, false, false, false, true, false, true, false, true,
                                   false, false, false, true,  false, true,  false, true, false, false, false};
    StreamWords w;
    std::vector<size_t> objects;
    size_t at = 2;
    for (size_t s = 0; s < word(0); ++s) {
        const size_t n = word(at);
        objects.push_back(n);
        w.ignoredHighBytes.push_back(at);
        at += 2;
        for (int c = 0; c < 23; ++c)
            for (size_t i = 0; i < n; ++i, at += 2) (LOW_PART[c] ? w.lowParts : w.ignoredHighBytes).push_back(at);
    }
    for (size_t n : objects)
        for (size_t i = 0; i < n; ++i) {
            const size_t count = word(at);
            w.ignoredHighBytes.push_back(at);
            for (size_t m = 0; m < count; ++m) w.ignoredHighBytes.push_back(at + 2 + m * 12 + 10);
            at += 2 + count * 12;
        }
    return w;
}

TEST(DecompileAgreement, TablesThePlayerAcceptsDecompileToTheShowItLoads) {
    auto feature = showc_test::buildFiles({}, std::string(VORTELLE_SOURCE_DIR) + "/tests/showc/feature.show");
    ASSERT_TRUE(feature.ok) << feature.firstError();
    const StreamWords words = mapWords(feature.tables.scenes);
    ASSERT_GT(words.lowParts.size(), 10u);
    std::mt19937 random(4711);
    auto pick = [&random](size_t n) { return static_cast<size_t>(random() % n); };
    const char* rounds = std::getenv("VORTELLE_FUZZ_ROUNDS");
    const int total = rounds ? std::atoi(rounds) : 200;
    for (int round = 0; round < total; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        ShowTables t = feature.tables;
        for (int n = 1 + static_cast<int>(pick(4)); n > 0; --n) {
            switch (pick(5)) {
                case 0: t.scenes[words.ignoredHighBytes[pick(words.ignoredHighBytes.size())] + 1] = static_cast<uint8_t>(1 + pick(255)); break;
                case 1: t.scenes[words.lowParts[pick(words.lowParts.size())] + 1] = static_cast<uint8_t>(1 + pick(255)); break;
                case 2: t.scenes.insert(t.scenes.end(), 1 + pick(9), static_cast<uint8_t>(pick(256))); break;
                case 3: t.timeline[1 + pick(3)] = static_cast<uint8_t>(1 + pick(255)); break;
                default: t.timeline.insert(t.timeline.end(), 1 + pick(200), static_cast<uint8_t>(pick(256))); break;
            }
        }
        std::string error;
        ASSERT_TRUE(validateShowTables(t, error)) << error;
        showlang::Diagnostics diags;
        std::string source;
        ASSERT_TRUE(showlang::decompileTables(t, source, diags))
            << showlang::formatDiagnostic(diags.list.empty() ? showlang::Diagnostic{} : diags.list.back());
        bool warned = false;
        for (const auto& d : diags.list) warned = warned || (d.warning && d.message.rfind("at byte ", 0) == 0);
        EXPECT_TRUE(warned) << "every change here builds back to other bytes";
        auto rebuilt = showc_test::buildFiles({{"main.show", source}});
        ASSERT_TRUE(rebuilt.ok) << rebuilt.firstError();
        EXPECT_EQ(loadedShow(rebuilt.tables), loadedShow(t));
        if (HasFailure()) return;
    }
}

}  // namespace
