// The built-in show as its audience gets it: every section starts on the bar where the music
// changes, and each section's picture has something in it and differs from its neighbour's.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "content/showlang/show_compiler.h"
#include "content/showlang/show_tables_format.h"
#include "content/tempo.h"

namespace fs = std::filesystem;

namespace {

struct Section {
    int bar;
    const char* name;
};
// The treatment's sections; the song's arrangement and the timeline must both follow it.
constexpr Section SECTIONS[] = {
    {0, "Emergence"}, {8, "Descent"}, {16, "Machine"}, {24, "Landscape"}, {32, "Bloom"},
    {40, "Breakdown"}, {48, "Feedback"}, {56, "Drop"}, {64, "Greetings"}, {72, "Finale"},
};

constexpr uint8_t SET_SCENE = 0;

// "section 8  Descent" lines of the song.
std::vector<std::pair<int, std::string>> songSections() {
    std::ifstream in(std::string(VORTELLE_SOURCE_DIR) + "/content/music/vortelle.song");
    std::vector<std::pair<int, std::string>> found;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string keyword, name;
        int bar = 0;
        if (words >> keyword && keyword == "section" && words >> bar >> name) found.emplace_back(bar, name);
    }
    return found;
}

showlang::Show builtInShow() {
    ShowTables tables;
    showlang::Diagnostics diags;
    EXPECT_TRUE(showlang::compileShow(std::string(VORTELLE_SOURCE_DIR) + "/content/show/main.show", tables, diags));
    for (const auto& d : diags.list) ADD_FAILURE() << showlang::formatDiagnostic(d);
    showlang::Show show;
    EXPECT_TRUE(showlang::readTables(tables, show, diags));
    return show;
}

TEST(BuiltInShow, SectionsChangeScenesOnTheSongsBars) {
    const auto song = songSections();
    const showlang::Show show = builtInShow();
    for (const Section& s : SECTIONS) {
        bool inSong = false;
        for (const auto& [bar, name] : song) inSong |= bar == s.bar && name == s.name;
        EXPECT_TRUE(inSong) << s.name << " does not start on bar " << s.bar << " of the song";
        const int64_t ms = std::llround(showTempo::barBeatToMs(s.bar, 0));
        bool cut = false;
        for (const auto& e : show.events)
            for (int c = 0; c < e.commandCount; ++c) cut |= e.time.totalMs() == ms && e.commands[c].kind == SET_SCENE;
        EXPECT_TRUE(cut) << s.name << ": no scene change at bar " << s.bar << " (" << ms << " ms)";
    }
    // Cuts and hits inside the sections land on beats too.
    for (const auto& e : show.events)
        EXPECT_EQ(e.time.totalMs() % showTempo::beatMs, 0) << "an event at " << e.time.totalMs() << " ms is off the beat";
}

// What the show demonstrates, as the report counts it: a later change may add to it, never drop it.
TEST(BuiltInShow, CoverageStaysAtItsFloor) {
    const std::string report = showlang::reportShow(builtInShow());
    const struct {
        const char* family;
        int floor;
    } floors[] = {
        {"shapes", 29},           {"texture opcodes", 48}, {"timeline commands", 11},
        {"modifier kinds", 45},   {"blend modes", 7},      {"normal modes", 6},
    };
    for (const auto& f : floors) {
        const std::string key = std::string(f.family) + " used (";
        const size_t at = report.find(key);
        ASSERT_NE(at, std::string::npos) << f.family;
        EXPECT_GE(std::atoi(report.c_str() + at + key.size()), f.floor) << f.family;
    }
    const size_t textures = report.find("textures: ");
    ASSERT_NE(textures, std::string::npos);
    EXPECT_GE(std::atoi(report.c_str() + textures + 10), 60) << "texture programs";
}

std::string buildDir() {
    const char* dir = std::getenv("VORTELLE_BUILD_DIR");
    return dir ? dir : ".";
}

// Grey levels of a PNG rendered by the player, read back through ffmpeg as raw grey bytes.
std::vector<uint8_t> renderGrey(double seconds, const fs::path& png) {
    const std::string render = "cd '" + buildDir() + "' && ./vortelle --render '" + png.string() + "' --time " +
                               std::to_string(seconds) + " --size 160x120 > /dev/null 2>&1";
    EXPECT_EQ(std::system(render.c_str()), 0) << render;
    const fs::path raw = png.string() + ".grey";
    const std::string convert = "ffmpeg -loglevel error -y -i '" + png.string() + "' -f rawvideo -pix_fmt gray '" +
                                raw.string() + "'";
    EXPECT_EQ(std::system(convert.c_str()), 0);
    std::ifstream in(raw, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

double spread(const std::vector<uint8_t>& grey) {
    double sum = 0, squares = 0;
    for (uint8_t g : grey) sum += g, squares += double(g) * g;
    const double n = static_cast<double>(grey.size());
    const double mean = sum / n;
    return std::sqrt(squares / n - mean * mean);
}

double meanDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    double sum = 0;
    for (size_t i = 0; i < a.size(); ++i) sum += std::abs(int(a[i]) - int(b[i]));
    return sum / static_cast<double>(a.size());
}

// One frame from the middle of each section: not flat, and not the previous section again.
TEST(BuiltInShow, EverySectionShowsSomethingOfItsOwn) {
    const fs::path dir = fs::temp_directory_path() / ("vortelle-show-test-" + std::to_string(getpid()));
    fs::create_directories(dir);
    std::vector<uint8_t> previous;
    for (const Section& s : SECTIONS) {
        const double seconds = showTempo::barBeatToMs(s.bar + 4, 2) / 1000.0;
        const std::vector<uint8_t> grey = renderGrey(seconds, dir / (std::string(s.name) + ".png"));
        ASSERT_EQ(grey.size(), 160u * 120u) << s.name;
        EXPECT_GT(spread(grey), 12.0) << s.name << " is nearly flat";
        if (!previous.empty()) {
            EXPECT_GT(meanDifference(grey, previous), 20.0) << s.name << " looks like the section before";
        }
        previous = grey;
    }
}

}  // namespace
