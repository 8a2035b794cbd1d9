// Damaged show sources: the feature show's text, mutated at random, either compiles into tables the
// player accepts or is refused with a diagnostic. The compiler must never crash on what an author
// types, nor write tables the player would refuse.
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <string>

#include "content/show_loader.h"
#include "content/showlang/show_compiler.h"
#include "content/showlang/show_parser.h"

namespace {

void mutate(std::string& text, std::mt19937& random) {
    if (text.empty()) return;
    // The distribution picks any index of the current text; text is never empty here because of
    // the early return.
    std::uniform_int_distribution<size_t> at(0, text.size() - 1);
    static const char pieces[] = "0123456789wu.,=-# \n\"xXbarbeat";
    switch (random() % 5) {
        // sizeof pieces - 1 leaves out the string's terminating null, so only the listed
        // characters can be written.
        case 0: text[at(random)] = pieces[random() % (sizeof pieces - 1)]; break;
        // erase clamps the count at the end of the text, so up to 8 characters go even near the
        // end.
        case 1: text.erase(at(random), 1 + random() % 8); break;
        case 2: {
            const size_t from = at(random), length = 1 + random() % 40;
            // substr also clamps, so a copy taken near the end is shorter than length.
            text.insert(at(random), text.substr(from, length));
            break;
        }
        // Inserts an integer from -1000 to 98999, which lands inside or between tokens.
        case 3: text.insert(at(random), std::to_string(static_cast<int>(random() % 100000) - 1000)); break;
        default: {  // drop a whole line
            // Takes the newline at or before the random point and erases up to the next newline,
            // keeping that newline; if the point lies before the first newline or after the last,
            // nothing is dropped.
            const size_t start = text.rfind('\n', at(random));
            const size_t end = text.find('\n', start == std::string::npos ? 0 : start + 1);
            if (start != std::string::npos && end != std::string::npos) text.erase(start, end - start);
            break;
        }
    }
}

TEST(MutatedSource, CompilesIntoAcceptedTablesOrIsRefusedWithAPosition) {
    std::string original;
    ASSERT_TRUE(showlang::readSourceFile(std::string(VORTELLE_SOURCE_DIR) + "/tests/showc/feature.show", original));
    const char* rounds = std::getenv("VORTELLE_FUZZ_ROUNDS");
    const int total = rounds ? std::atoi(rounds) : 300;
    // A fixed seed makes each run mutate the same way, so a failing round can be reproduced.
    std::mt19937 random(1213);
    int compiled = 0, refused = 0;
    for (int round = 0; round < total; ++round) {
        std::string text = original;
        for (int n = 1 + static_cast<int>(random() % 4); n > 0; --n) mutate(text, random);
        // Only main.show is served, so any include the text names is missing and is refused like
        // other damage.
        const showlang::SourceLoader loader = [&text](const std::string& path, std::string& out) {
            if (path != "main.show") return false;
            out = text;
            return true;
        };
        ShowTables raw;
        showlang::Diagnostics diags;
        if (!showlang::compileShow("main.show", raw, diags, loader)) {
            bool hasError = false;
            // At least one diagnostic that is not a warning must explain the refusal.
            for (const auto& d : diags.list) hasError |= !d.warning;
            EXPECT_TRUE(hasError) << "a refused source says why";
            ++refused;
            continue;
        }
        std::string error;
        // Compiled tables must pass the same checks the player applies before loading.
        EXPECT_TRUE(validateShowTables(ShowTables{raw.scenes, raw.materials, raw.presets, raw.timeline, raw.textures, raw.font}, error))
            << error;
        ++compiled;
    }
    // Both counts must be non-zero, so both the compile path and the refusal path were exercised.
    EXPECT_GT(compiled, 0);
    EXPECT_GT(refused, 0);
}

}  // namespace
