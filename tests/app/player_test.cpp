// The player as a user runs it: offscreen frames, videos and contact sheets from the built program,
// and seeking against playing.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/contact_sheet.h"
#include "app/engine_reset.h"
#include "app/offscreen.h"
#include "app/playback.h"
#include "app/shell.h"
#include "app/short_soundtrack.h"
#include "content/show_tables.h"
#include "content/showlang/show_compiler.h"
#include "mesh/mesh_builder.h"
#include "platform/os.h"
#include "platform/run_program.h"
#include "scene/camera.h"
#include "render/device.h"
#include "render/frame.h"
#include "content/content_loader.h"
#include "scene/scene_tables.h"
#include "scene/texture_slots.h"
#include "sequence/director.h"
#include "texgen/texture_stage.h"

namespace fs = std::filesystem;

namespace {

fs::path scratch(const std::string& name) {
    const fs::path dir = fs::temp_directory_path() / ("vortelle-player-test-" + std::to_string(getpid()));
    fs::create_directories(dir);
    return dir / name;
}

// Runs the built player in the build folder; its standard error is a file (never a terminal).
run_program::Outcome runPlayer(const std::string& args) { return run_program::run({"vortelle", run_program::words(args)}); }

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Width and height from a PNG's header.
std::pair<int, int> pngSize(const fs::path& path) {
    const std::string png = readFile(path);
    if (png.size() < 24) return {0, 0};
    auto be32 = [&](size_t at) {
        return (static_cast<unsigned char>(png[at]) << 24) | (static_cast<unsigned char>(png[at + 1]) << 16) |
               (static_cast<unsigned char>(png[at + 2]) << 8) | static_cast<unsigned char>(png[at + 3]);
    };
    return {be32(16), be32(20)};
}

TEST(PlayerClock, FrameTimesOfTheVirtualClock) {
    EXPECT_EQ(frameTickMs(0, 60), 0u);
    EXPECT_EQ(frameTickMs(1, 60), 16u);
    EXPECT_EQ(frameTickMs(3, 60), 50u);
    EXPECT_EQ(frameTickMs(60, 60), 1000u);
    EXPECT_EQ(frameTickMs(9240, 60), 154000u);
    EXPECT_EQ(frameAtSeconds(1.0, 60), 60u);
    EXPECT_EQ(frameAtSeconds(0.999, 60), 59u);
    EXPECT_EQ(frameAtSeconds(2.0, 30), 60u);
    // The frames a clock reading ms has started: those whose whole-millisecond tick is at or before it.
    for (int fps : {24, 30, 60, 144}) {
        SCOPED_TRACE(std::to_string(fps) + " fps");
        for (uint32_t ms = 0; ms <= 2000; ++ms) {
            const uint32_t k = lastFrameStartedByMs(ms, fps);
            ASSERT_LE(frameTickMs(k, fps), ms) << fps << " fps, " << ms << " ms";
            ASSERT_GT(frameTickMs(k + 1, fps), ms) << fps << " fps, " << ms << " ms";
        }
    }
}

TEST(PlayerOutput, TheSameCommandGivesTheSamePicture) {
    const fs::path a = scratch("a.png"), b = scratch("b.png");
    ASSERT_EQ(runPlayer("--render " + a.string() + " --time 10.5 --size 160x120").exitCode, 0);
    ASSERT_EQ(runPlayer("--render " + b.string() + " --time 10.5 --size 160x120").exitCode, 0);
    const std::string first = readFile(a);
    EXPECT_GT(first.size(), 100u);
    EXPECT_EQ(first, readFile(b));
    EXPECT_EQ(pngSize(a), std::make_pair(160, 120));
}

// A range writes every frame under its number, each the picture a single frame at its time gives.
TEST(PlayerOutput, ARangeWritesEveryFrameInOrder) {
    const fs::path dir = scratch("range"), single = scratch("single.png");
    fs::remove_all(dir);
    ASSERT_EQ(runPlayer("--render " + dir.string() + " --from 1 --to 1.25 --fps 20 --size 65x49").exitCode, 0);
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"frame000020.png", "frame000021.png", "frame000022.png", "frame000023.png",
                                               "frame000024.png", "frame000025.png"}));
    for (uint32_t k : {20u, 23u, 25u}) {
        SCOPED_TRACE(k);
        ASSERT_EQ(runPlayer("--render " + single.string() + " --time " + std::to_string(k / 20.0) + " --fps 20 --size 65x49").exitCode, 0);
        char name[32];
        std::snprintf(name, sizeof name, "frame%06u.png", k);
        EXPECT_EQ(readFile(dir / name), readFile(single)) << name;
        EXPECT_EQ(pngSize(dir / name), std::make_pair(65, 49));
    }
}

TEST(PlayerOutput, ContactSheetGrid) {
    EXPECT_EQ(contactSheetCells(1.0), 155);  // 0 s to 154 s
    EXPECT_EQ(contactSheetCells(30.0), 6);
    const fs::path sheet = scratch("sheet.png");
    ASSERT_EQ(runPlayer("--contact-sheet " + sheet.string() + " --every 30 --cols 4 --size 80x60").exitCode, 0);
    // Four columns and two rows of 80 x 60 cells with 2-pixel gaps around them.
    EXPECT_EQ(pngSize(sheet), std::make_pair(4 * 82 + 2, 2 * 62 + 2));
}

// Bars and beats of the show's tempo (480 ms beats, 4 to a bar) as the labels must read them.
struct CellLabel {
    double every;   // seconds between cells
    int cell;
    const char* barBeat;  // "bar.beat", counted from 0
};

const CellLabel CELL_LABELS[] = {
    {1.92, 0, "0.0"},   {1.92, 1, "1.0"},   {1.92, 8, "8.0"},   {1.92, 24, "24.0"}, {1.92, 43, "43.0"},
    {1.92, 44, "44.0"},  // 84.48 s: a label worked out in seconds read 43.3 here
    {1.92, 63, "63.0"}, {1.92, 79, "79.0"}, {1.92, 80, "80.0"}, {0.48, 1, "0.1"},   {0.48, 3, "0.3"},
    {0.48, 175, "43.3"}, {0.48, 177, "44.1"}, {0.96, 89, "44.2"},
};

TEST(PlayerOutput, ContactSheetCellsShowAndLabelTheFrameOfTheirTime) {
    for (int fps : {24, 25, 30, 50, 60}) {
        for (const CellLabel& c : CELL_LABELS) {
            SCOPED_TRACE(std::to_string(fps) + " fps, cell " + std::to_string(c.cell));
            const uint32_t frame = contactSheetFrame(c.cell, c.every, 0, fps);
            const uint32_t ms = frameTickMs(frame, fps);
            const uint32_t cellMs = static_cast<uint32_t>(std::llround(c.cell * c.every * 1000));
            // The first frame at or after the cell's time: on a cut it shows the new scene.
            EXPECT_GE(ms, cellMs) << fps << " fps, cell " << c.cell;
            EXPECT_LT(ms, cellMs + 1000 / fps + 1) << fps << " fps, cell " << c.cell;
            const std::string label = contactSheetLabel(ms);
            char time[16];
            std::snprintf(time, sizeof time, "%u.%03us ", ms / 1000, ms % 1000);
            EXPECT_EQ(label, time + std::string(c.barBeat)) << fps << " fps, cell " << c.cell;
        }
    }
}

TEST(PlayerOutput, ContactSheetOfAStretch) {
    EXPECT_EQ(contactSheetCells(1.92, 84.48, 92.16), 5);  // bars 44 to 48
    EXPECT_EQ(contactSheetFrame(0, 1.92, 84.48, 60), 5069u);  // 84.483 s
    const fs::path sheet = scratch("stretch.png");
    const run_program::Outcome run =
        runPlayer("--contact-sheet " + sheet.string() + " --every 1.92 --from 84.48 --to 92.16 --cols 5 --size 80x60");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(pngSize(sheet), std::make_pair(5 * 82 + 2, 62 + 2));
    // Into a log the progress comes as whole lines, the first and the last report among them; the
    // ones between depend on the machine's speed.
    const std::string& text = run.err;
    EXPECT_EQ(text.find('\r'), std::string::npos) << text;
    EXPECT_EQ(text.rfind("contact sheet: 1 of 5 frames\n", 0), 0u) << text;
    EXPECT_NE(text.find("\ncontact sheet: 5 of 5 frames\ncontact sheet: wrote " + sheet.string() + " (5 x 1 cells)\n"),
              std::string::npos)
        << text;
}

TEST(PlayerOutput, AShortVideoHasItsFramesDurationAndSound) {
    if (std::system("command -v ffprobe > /dev/null 2>&1") != 0) GTEST_SKIP() << "ffprobe is not installed";
    ASSERT_TRUE(build_folder::has("vortelle.ogg"));
    const fs::path video = scratch("short.mp4"), probe = scratch("probe.txt");
    fs::remove(video);
    ASSERT_EQ(runPlayer("--video " + video.string() + " --size 160x120 --from 0 --to 2").exitCode, 0);
    const std::string command = "ffprobe -v error -show_entries stream=codec_type,nb_frames,duration -of compact '" +
                                video.string() + "' > '" + probe.string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
    const std::string streams = readFile(probe);
    EXPECT_NE(streams.find("codec_type=video|duration=2.000000|nb_frames=120"), std::string::npos) << streams;
    EXPECT_NE(streams.find("codec_type=audio"), std::string::npos) << streams;
}

std::string probeVideo(const fs::path& video, const std::string& entries) {
    const fs::path probe = scratch("probe.txt");
    const std::string command = "ffprobe -v error " + entries + " '" + video.string() + "' > '" + probe.string() + "'";
    return std::system(command.c_str()) == 0 ? readFile(probe) : "ffprobe failed on " + video.string();
}

// A soundtrack that ends before the stretch (or before it begins) is padded with silence: the video
// and its sound last the whole stretch, and the run says where the sound ends.
TEST(PlayerOutput, AShortSoundtrackIsPaddedWithSilence) {
    if (std::system("command -v ffprobe > /dev/null 2>&1") != 0) GTEST_SKIP() << "ffprobe is not installed";
    const std::string song = short_soundtrack::path();
    ASSERT_FALSE(song.empty()) << "no short soundtrack";
    const struct {
        const char* range;
        const char* video;
        double seconds;
    } cases[] = {
        {"--from 0 --to 3", "codec_type=video|duration=3.000000|nb_frames=180", 3.0},
        {"--from 66 --to 67", "codec_type=video|duration=1.000000|nb_frames=60", 1.0},
    };
    const fs::path video = scratch("padded.mp4");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.range);
        fs::remove(video);
        const run_program::Outcome run = runPlayer("--video " + video.string() + " --size 64x48 " + c.range + " --soundtrack " + song);
        ASSERT_EQ(run.exitCode, 0) << run.err;
        EXPECT_NE(run.err.find("note: the soundtrack " + song + " ends at 2.2 s; the rest of the show plays in silence\n"),
                  std::string::npos)
            << run.err;
        const std::string streams = probeVideo(video, "-show_entries stream=codec_type,nb_frames,duration -of compact");
        EXPECT_NE(streams.find(c.video), std::string::npos) << c.range << ": " << streams;
        const std::string audio = probeVideo(video, "-select_streams a -show_entries stream=duration -of csv=p=0");
        EXPECT_NEAR(std::atof(audio.c_str()), c.seconds, 0.05) << c.range << ": " << audio;
    }
}

// Playback under the offscreen driver and the dummy audio device, with a --show directory's own
// soundtrack (chosen before the one beside the program), started past its end: the show plays to its
// end in silence, with no drift reported and no warning.
TEST(PlayerPlayback, AShowsOwnShortSoundtrackLeavesTheRestSilent) {
    const std::string song = short_soundtrack::path();
    ASSERT_FALSE(song.empty()) << "no short soundtrack";
    const fs::path show = scratch("own-soundtrack");
    fs::remove_all(show);
    ASSERT_EQ(runPlayer("--dump-show " + show.string()).exitCode, 0);
    fs::copy_file(song, show / "vortelle.ogg");
    const run_program::Outcome run = runPlayer("--show " + show.string() + " --seek 153 --size 64x48 --windowed --stats");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::string& text = run.err;
    EXPECT_EQ(text.rfind("vortelle: note: the soundtrack " + (show / "vortelle.ogg").string() + " ends at 2.2 s", 0), 0u)
        << text;
    EXPECT_NE(text.find("stats: "), std::string::npos) << text;
    EXPECT_EQ(text.find("without sound"), std::string::npos) << text;
    EXPECT_EQ(text.find("audio drift"), std::string::npos) << text;
}

// A soundtrack the run was told to play must be there: no quiet search instead.
TEST(PlayerOutput, ANamedSoundtrackThatCannotBePlayedIsRefused) {
    const fs::path missing = scratch("missing.ogg"), folder = scratch("folder.ogg"), text = scratch("song.ogg");
    const fs::path video = scratch("refused.mp4");
    fs::create_directories(folder);
    std::ofstream(text) << "bars 1\n";
    const struct {
        std::string args, message;
    } cases[] = {
        {"--seek 10 --soundtrack " + missing.string(), "vortelle: --soundtrack: cannot open " + missing.string()},
        {"--video " + video.string() + " --soundtrack " + folder.string(), folder.string() + " is a directory"},
        {"--edit --soundtrack " + text.string(), text.string() + " is not an Ogg Vorbis file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        const run_program::Outcome run = runPlayer(c.args);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    }
    EXPECT_FALSE(fs::exists(video));
}

TEST(PlayerOutput, BadOptionsExitWithTwo) {
    EXPECT_EQ(runPlayer("--size banana").exitCode, 2);
    EXPECT_EQ(runPlayer("--render x.png").exitCode, 2);
    EXPECT_EQ(runPlayer("--show /nonexistent-show-dir --render x.png --time 0").exitCode, 2);
}

// The feature show of the compiler's tests, started on the recording device at virtual time 0.
class SeekTest : public ::testing::Test {
protected:
    void start() {
        ShowTables raw;
        showlang::Diagnostics diags;
        const std::string source = std::string(VORTELLE_SOURCE_DIR) + "/tests/showc/feature.show";
        ASSERT_TRUE(showlang::compileShow(source, raw, diags)) << "feature show does not build";
        showTables = ShowTables{raw.scenes, raw.materials, raw.presets, raw.timeline, raw.textures, raw.font};
        resetEngine(gfx::Backend::Null);
        useDisplaySettings(DisplaySettings{160, 120, 1});
        ASSERT_TRUE(initDevice(0, shell.displaySettings));
        loadContent();
        showStart();
        enableDirector(true);
        selectScene(2);
    }
    void TearDown() override { releaseDevice(); }
};

TEST_F(SeekTest, SeekingGivesTheStateOfPlayingUpToThatTime) {
    start();
    seekShow(3.0);
    const double seekTime = director.showTime;
    const uint8_t seekScene = scene.currentScene;
    const CameraState seekCamera = camera.cameraState;
    auto* seekObjects = new ObjectRecord[SCENE_COUNT * OBJECT_SLOTS];
    std::memcpy(seekObjects, scene.objects, sizeof scene.objects);
    MaterialRecord seekMaterials[TEXTURE_SLOT_COUNT];
    std::memcpy(seekMaterials, scene.materials, sizeof seekMaterials);

    start();
    for (uint32_t k = 0; k <= 180; ++k) {
        os::advanceVirtualClock(frameTickMs(k, 60));
        directorUpdate();
    }
    EXPECT_EQ(director.showTime, seekTime);
    EXPECT_EQ(seekTime, 3000.0);
    EXPECT_EQ(scene.currentScene, seekScene);
    EXPECT_EQ(0, std::memcmp(&camera.cameraState, &seekCamera, sizeof seekCamera));
    EXPECT_EQ(0, std::memcmp(scene.objects, seekObjects, sizeof scene.objects));
    EXPECT_EQ(0, std::memcmp(scene.materials, seekMaterials, sizeof seekMaterials));
    delete[] seekObjects;
}

}  // namespace
