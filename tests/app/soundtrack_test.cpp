// Which soundtrack a run plays: --soundtrack, else vortelle.ogg in the --show directory, the current
// directory, then beside the program.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/soundtrack.h"

namespace {

namespace fs = std::filesystem;

// Each test works under a root directory named with the process id, so runs of the suite in other
// processes do not share files.
class SoundtrackLookup : public ::testing::Test {
protected:
    void SetUp() override {
        root = fs::temp_directory_path() / ("vortelle-soundtrack-lookup-" + std::to_string(::getpid()));
        previous = fs::current_path();
    }
    void TearDown() override {
        // The working directory is restored before root is removed, because the cases change into
        // root/current.
        fs::current_path(previous);
        fs::remove_all(root);
    }
    fs::path root, previous;
};

// Place indexes the expected array built in the loop, so the order of the two must match.
enum Place : uint8_t { NAMED, SHOW_DIR, CURRENT, BESIDE, NONE };

TEST_F(SoundtrackLookup, TheFirstPlaceHoldingOneIsChosen) {
    const struct {
        const char* what;
        bool named, withShow, inShow, inCurrent, beside;
        const char* program;  // argv[0], under root
        Place chosen;
    } cases[] = {
        {"--soundtrack before every place", true, true, true, true, true, "bin/vortelle", NAMED},
        {"--soundtrack is taken as given, present or not", true, false, false, false, false, "bin/vortelle", NAMED},
        {"the --show directory first", false, true, true, true, true, "bin/vortelle", SHOW_DIR},
        {"then the current directory", false, true, false, true, true, "bin/vortelle", CURRENT},
        {"then beside the program", false, true, false, false, true, "bin/vortelle", BESIDE},
        {"nowhere", false, true, false, false, false, "bin/vortelle", NONE},
        {"the built-in show: the current directory first", false, false, false, true, true, "bin/vortelle", CURRENT},
        {"the built-in show: beside the program", false, false, false, false, true, "bin/vortelle", BESIDE},
        {"a program run from PATH has no folder to look in", false, false, false, false, true, "vortelle", NONE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from an empty tree: it leaves root/current, deletes root and rebuilds
        // the three folders with only the soundtracks the case asks for.
        fs::current_path(previous);
        fs::remove_all(root);
        for (const char* folder : {"show", "current", "bin"}) fs::create_directories(root / folder);
        if (c.inShow) std::ofstream(root / "show" / SOUNDTRACK_NAME) << "ogg";
        if (c.inCurrent) std::ofstream(root / "current" / SOUNDTRACK_NAME) << "ogg";
        if (c.beside) std::ofstream(root / "bin" / SOUNDTRACK_NAME) << "ogg";
        fs::current_path(root / "current");
        // "bin/vortelle" becomes an absolute path under root, while a bare "vortelle" stays as
        // given, like a program found on PATH, so there is no folder beside it to look in.
        const std::string program = c.program[0] == 'b' ? (root / c.program).string() : c.program;
        // An empty string stands for a --soundtrack or --show that was not given.
        const SoundtrackSource source{c.named ? (root / "mine.ogg").string() : "",
                                      c.withShow ? (root / "show").string() : "", program};
        // CURRENT expects the bare name, because the current directory is root/current. NAMED
        // expects mine.ogg even though no case creates it.
        const std::string expected[] = {(root / "mine.ogg").string(), (root / "show" / SOUNDTRACK_NAME).string(),
                                        SOUNDTRACK_NAME, (root / "bin" / SOUNDTRACK_NAME).string(), ""};
        EXPECT_EQ(findSoundtrack(source), expected[c.chosen]) << c.what;
    }
}

TEST_F(SoundtrackLookup, WhereNoneIsFoundTheMessageNamesEveryPlace) {
    fs::create_directories(root);
    fs::current_path(root);
    const std::string show = (root / "tables").string(), program = (root / "build" / "vortelle").string();
    // With a --show directory and a program path, the message lists all three places and gives the
    // program's folder with a trailing slash. A bare program name leaves only the current
    // directory.
    EXPECT_EQ(soundtrackNotFound(SoundtrackSource{"", show, program}),
              "vortelle.ogg is not in " + show + ", the current directory or beside the program (" +
                  (root / "build").string() + "/)");
    EXPECT_EQ(soundtrackNotFound(SoundtrackSource{"", "", "vortelle"}), "vortelle.ogg is not in the current directory");
    // A --show directory that is the current directory is one place.
    EXPECT_EQ(soundtrackPlaces(SoundtrackSource{"", ".", "./vortelle"}).size(), 1u);
}

}  // namespace
