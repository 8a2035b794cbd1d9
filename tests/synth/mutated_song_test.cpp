// Damaged songs: the soundtrack's text, mutated at random, either parses or is refused with a
// SongError naming its line; nothing else may escape the parser.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

#include "song_parser.h"

namespace {

// Applies one of four edits: it replaces one character with one from `pieces`, erases 1–8
// characters, copies 1–40 characters to another place, or inserts a large number. Empty text is
// left alone because `at`'s upper bound would wrap. `sizeof pieces - 1` leaves out the terminating
// NUL.
void mutate(std::string& text, std::mt19937& random) {
    if (text.empty()) return;
    std::uniform_int_distribution<size_t> at(0, text.size() - 1);
    static const char pieces[] = "0123456789.:*-x Xo\n#=abcdefgACDEG";
    switch (random() % 4) {
        case 0: text[at(random)] = pieces[random() % (sizeof pieces - 1)]; break;
        case 1: text.erase(at(random), 1 + random() % 8); break;
        case 2: text.insert(at(random), text.substr(at(random), 1 + random() % 40)); break;
        // mt19937 yields at most 2³² − 1, so the product has up to about 4.3 × 10¹⁴ and is done in
        // long long.
        default: text.insert(at(random), std::to_string(static_cast<long long>(random()) * 100003)); break;
    }
}

TEST(MutatedSong, ParsesOrIsRefusedWithItsLine) {
    std::ifstream in(VORTELLE_SONG_PATH);
    const std::string original((std::istreambuf_iterator<char>(in)), {});
    ASSERT_FALSE(original.empty());
    const char* rounds = std::getenv("VORTELLE_FUZZ_ROUNDS");
    const int total = rounds ? std::atoi(rounds) : 200;
    // A fixed seed gives the same mutations on every run; a VORTELLE_FUZZ_ROUNDS that atoi reads
    // as 0 runs no rounds, and the last expectation then fails.
    std::mt19937 random(808);
    int refused = 0;
    for (int round = 0; round < total; ++round) {
        std::string text = original;
        // Each round starts again from the original and applies 1 to 4 edits.
        for (int n = 1 + static_cast<int>(random() % 4); n > 0; --n) mutate(text, random);
        try {
            synth::parseSong(text);
        } catch (const synth::SongError& e) {
            EXPECT_GT(e.line, 0) << e.what();
            ++refused;
        } catch (const std::exception& e) {
            ADD_FAILURE() << "escaped the parser: " << e.what();
        }
    }
    // At least one refusal shows that the edits reached the parser's error path.
    EXPECT_GT(refused, 0);
}

}  // namespace
