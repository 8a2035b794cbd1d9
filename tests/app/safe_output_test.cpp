// The player under hostile conditions: interrupted runs, a failing or vanishing encoder, output
// names that look like options, a full disk, no display. Each run is the real program in a child
// process with its own environment.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "platform/run_program.h"

namespace fs = std::filesystem;

namespace {

// A fresh, empty folder per test.
fs::path freshDir(const std::string& name) {
    // One folder per test process: test runs of two build trees at once must not share files.
    const fs::path dir = fs::temp_directory_path() / ("vortelle-safe-output-" + std::to_string(getpid())) / name;
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

// Files in `dir` and the directories under it other than a fake encoder: what a run left behind.
// Directories and pipes are not counted: the test makes some, and a frames directory may stay.
std::vector<std::string> leftBehind(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& e : fs::recursive_directory_iterator(dir)) {
        const fs::path name = fs::relative(e.path(), dir);
        if (*name.begin() == "bin" || !e.is_regular_file()) continue;
        names.push_back(name.string());
    }
    return names;
}

// A show whose texture stage takes minutes: a hundred textures of side 1024 blurred with every pass
// an operator allows. Compiled once, into a directory of its own.
const fs::path& slowStartShow() {
    static const fs::path tables = [] {
        const fs::path dir = fs::temp_directory_path() / ("vortelle-slow-show-" + std::to_string(getpid()));
        fs::create_directories(dir);
        std::ofstream source(dir / "main.show");
        for (int t = 0; t < 100; ++t)
            source << "texture heavy" << t << " size=1024\n  ClrAll\n"
                   << "  BlurHor passes=255 bias=1\n  BlurHor passes=255 bias=2\n  BlurUp passes=255 bias=3\nend\n";
        source << "scene s0\nend\nscene s1\nend\nscene main\nend\nat bar 0\n  SetScn scene=main\nend\n";
        source.close();
        const run_program::Outcome built =
            run_program::run({"showc", {"build", (dir / "main.show").string(), "-o", (dir / "tables").string()}});
        return built.exitCode == 0 ? dir / "tables" : fs::path();
    }();
    return tables;
}

// A stand-in for ffmpeg, first on PATH, running `script` with the real arguments.
std::pair<std::string, std::string> fakeEncoder(const fs::path& dir, const std::string& script) {
    fs::create_directories(dir / "bin");
    const fs::path exe = dir / "bin" / "ffmpeg";
    std::ofstream(exe) << "#!/bin/sh\n" << script << "\n";
    fs::permissions(exe, fs::perms::owner_all);
    return {"PATH", (dir / "bin").string() + ":" + std::getenv("PATH")};
}

const std::pair<std::string, std::string> HEADLESS[] = {{"SDL_VIDEODRIVER", "offscreen"}, {"SDL_AUDIODRIVER", "dummy"}};

struct InterruptedRun {
    const char* name;
    std::vector<std::string> args;
    const char* signalWhenSeen;
    int signalAfterMs;
    int signal;
    int exitCode;
    const char* message;
};

// Runs each case in a fresh directory holding a pipe nobody reads and an encoder that takes
// everything; each must exit with its code and message and leave no file behind.
void expectInterruptedRuns(const std::vector<InterruptedRun>& cases) {
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path dir = freshDir(std::string("interrupt-") + c.name);
        ASSERT_EQ(mkfifo((dir / "pipe").c_str(), 0600), 0);
        run_program::Run l{"vortelle", c.args, dir, {HEADLESS[0], HEADLESS[1]}};
        l.env.push_back(fakeEncoder(dir, "cat > /dev/null"));
        l.signalWhenSeen = c.signalWhenSeen;
        l.signalAfterMs = c.signalAfterMs;
        l.signal = c.signal;
        const run_program::Outcome run = run_program::run(l);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.name << ": " << run.output();
        EXPECT_NE(run.output().find(c.message), std::string::npos) << c.name << ": " << run.output();
        EXPECT_TRUE(leftBehind(dir).empty()) << c.name << ": " << leftBehind(dir).front();
    }
}

// Every long step of an offscreen run (large frames, the encoder, a write into a pipe nobody reads)
// gives way to Ctrl-C or SIGTERM: the run exits with the signal's code and leaves no unfinished
// file. A run that ignored the signal would take a quarter of a minute or more, or be killed.
TEST(PlayerSafety, AnInterruptedRunLeavesNoFileAndExitsWithTheSignal) {
    expectInterruptedRuns({
        {"video", {"--video", "show.mp4", "--size", "64x48", "--fps", "10"}, "video: frame", -1, SIGINT, 130,
         "interrupted at frame"},
        {"video-term", {"--video", "show.mp4", "--size", "64x48", "--fps", "10"}, "video: frame", -1, SIGTERM, 143,
         "interrupted at frame"},
        // 31 frames of 4096 x 4096 take the driver many seconds, however fast its shaders.
        {"large-frame", {"--render", "one.png", "--time", "1", "--size", "4096x4096"}, nullptr, 1000, SIGTERM, 143,
         "interrupted; one.png is not written"},
        // Nobody opens the pipe for reading: the player waits in open until the signal.
        {"pipe", {"--render", "pipe", "--time", "0", "--size", "32x24"}, nullptr, 2000, SIGINT, 130,
         "interrupted; pipe is not written"},
    });
}

// A texture stage of minutes gives way to an interrupt at once: offscreen runs exit with the
// signal's code, playback ends normally.
TEST(PlayerSafety, ASlowStartGivesWayToAnInterrupt) {
    ASSERT_FALSE(slowStartShow().empty()) << "the slow show does not build";
    const std::string slowShow = slowStartShow().string();
    // The stage prints nothing: a second in, the player is well inside it.
    expectInterruptedRuns({
        {"slow-frame", {"--show", slowShow, "--render", "one.png", "--time", "0", "--size", "64x48"}, nullptr, 1000,
         SIGINT, 130, "interrupted; one.png is not written"},
        {"slow-range", {"--show", slowShow, "--render", "frames", "--from", "0", "--to", "1", "--size", "64x48"}, nullptr,
         1000, SIGTERM, 143, "interrupted; no frame is written in frames"},
        {"slow-playback", {"--show", slowShow, "--size", "160x120", "--windowed"}, nullptr, 1000, SIGINT, 0, ""},
    });
}

// An encoder that stops reading or dies part-way must not leave its partial file under the name
// asked for, and the message must say what happened rather than "exit code 0".
TEST(PlayerSafety, AFailingEncoderLeavesNoFileAndSaysWhy) {
    const struct {
        const char* name;
        const char* script;
        const char* message;
    } cases[] = {
        {"stops", "head -c 30000 > /dev/null; exit 0", "of 20 (exit code 0)"},
        {"killed", "for a; do last=$a; done; head -c 30000 > \"${last#file:}\"; kill -9 $$", "(killed by signal 9)"},
        {"fails", "cat > /dev/null; exit 1", "ffmpeg failed finishing the video (exit code 1)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path dir = freshDir(std::string("encoder-") + c.name);
        run_program::Run l{"vortelle", {"--video", "show.mp4", "--size", "64x48", "--fps", "10", "--from", "0", "--to", "2"},
                 dir, {HEADLESS[0], HEADLESS[1]}};
        l.env.push_back(fakeEncoder(dir, c.script));
        const run_program::Outcome run = run_program::run(l);
        EXPECT_EQ(run.exitCode, 1) << c.name << ": " << run.output();
        EXPECT_NE(run.output().find(c.message), std::string::npos) << c.name << ": " << run.output();
        EXPECT_NE(run.output().find("show.mp4 is not written"), std::string::npos) << run.output();
        EXPECT_TRUE(leftBehind(dir).empty()) << c.name << ": " << leftBehind(dir).front();
    }
}

// Names ffmpeg would read as options or protocols are written as plain files of that name.
TEST(PlayerSafety, VideoNamesThatLookLikeOptionsAreFiles) {
    const fs::path dir = freshDir("names");
    for (const char* name : {"-y.mp4", "clip:1.mp4", "-version.mkv"}) {
        SCOPED_TRACE(name);
        const run_program::Outcome run = run_program::run({"vortelle", {"--video", name, "--size", "64x48", "--fps", "10", "--from", "0", "--to", "0.3"},
                                   dir, {HEADLESS[0], HEADLESS[1]}});
        EXPECT_EQ(run.exitCode, 0) << name << ": " << run.output();
        EXPECT_GT(fs::exists(dir / name) ? fs::file_size(dir / name) : 0u, 1000u) << name;
    }
    std::vector<std::string> files = leftBehind(dir);
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, (std::vector<std::string>{"-version.mkv", "-y.mp4", "clip:1.mp4"}));
}

// What can be known before any work is refused at once with exit code 2; what only the write finds
// out (a full disk, a file too large) fails with 1, says why and leaves nothing half-written.
TEST(PlayerSafety, OutputThatCannotBeWrittenFails) {
    const fs::path dir = freshDir("unwritable");
    fs::create_directories(dir / "taken.png");
    std::ofstream(dir / "file.txt") << "x";
    const struct {
        std::vector<std::string> args;
        int exitCode;
        const char* message;
        rlim_t fileSizeLimit = RLIM_INFINITY;
    } cases[] = {
        {{"--render", "/dev/full", "--time", "0", "--size", "32x24"}, 1, "cannot write /dev/full: No space left on device"},
        {{"--render", "big.png", "--time", "5", "--size", "160x120"}, 1, "cannot write big.png: File too large", 2048},
        {{"--dump-show", "tables"}, 1, "cannot write tables/scenes.bin: File too large", 2048},
        {{"--render", "taken.png", "--time", "0", "--size", "32x24"}, 2, "--render: taken.png is a directory; give a file name"},
        {{"--render", "missing/f.png", "--time", "0", "--size", "32x24"}, 2, "--render: the directory missing does not exist"},
        {{"--render", "file.txt", "--from", "0", "--to", "1"}, 2, "--render: file.txt exists and is not a directory"},
        {{"--contact-sheet", "taken.png"}, 2, "--contact-sheet: taken.png is a directory; give a file name"},
        {{"--video", "taken.png"}, 2, "does not name a video file"},
        {{"--video", "odd.mp4", "--size", "161x121"}, 2, "--video: H.264 needs an even width and height"},
        {{"--contact-sheet", "s.png", "--size", "8192x8192", "--cols", "256"}, 2, "give a smaller --size"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        run_program::Run l{"vortelle", c.args, dir, {HEADLESS[0], HEADLESS[1]}};
        l.fileSizeLimit = c.fileSizeLimit;
        const run_program::Outcome run = run_program::run(l);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.args[1] << ": " << run.output();
        EXPECT_NE(run.output().find(c.message), std::string::npos) << run.output();
    }
    EXPECT_TRUE(fs::is_directory(dir / "taken.png"));
    EXPECT_EQ(leftBehind(dir), std::vector<std::string>{"file.txt"});
}

// Frames of a range are written in order behind the drawing: a frame that cannot be written stops
// the run with its reason, and an interrupt while one is blocked on a pipe nobody reads ends it
// with the signal's code; either way the frames before it stay whole and none after it is written.
TEST(PlayerSafety, ARangeStopsAtTheFrameItCannotWrite) {
    const struct {
        const char* name;
        bool pipe;  // frame 2 is a pipe nobody reads, else a directory
        int signal;
        int exitCode;
        const char* message;
    } cases[] = {
        {"failed", false, 0, 1, "cannot write frames/frame000002.png: Is a directory"},
        {"blocked", true, SIGINT, 130, "interrupted; frames 0 to 1 are in frames"},
        {"blocked-term", true, SIGTERM, 143, "interrupted; frames 0 to 1 are in frames"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path dir = freshDir(std::string("range-") + c.name);
        fs::create_directories(dir / "frames");
        const fs::path blocker = dir / "frames" / "frame000002.png";
        if (c.pipe)
            ASSERT_EQ(mkfifo(blocker.c_str(), 0600), 0);
        else
            fs::create_directories(blocker);
        run_program::Run l{"vortelle", {"--render", "frames", "--from", "0", "--to", "0.2", "--fps", "20", "--size", "64x48"},
                 dir, {HEADLESS[0], HEADLESS[1]}};
        // Every frame is drawn and handed over while the worker waits on the pipe with frame 2.
        l.signalWhenSeen = c.signal ? "rendered frame 4 of 0-4" : nullptr;
        l.signal = c.signal;
        const run_program::Outcome run = run_program::run(l);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.name << ": " << run.output();
        EXPECT_NE(run.output().find(c.message), std::string::npos) << c.name << ": " << run.output();
        std::vector<std::string> files = leftBehind(dir);
        std::sort(files.begin(), files.end());
        EXPECT_EQ(files, (std::vector<std::string>{"frames/frame000000.png", "frames/frame000001.png"})) << c.name;
    }
}

// Ctrl-C and SIGTERM end playback as closing its window does.
TEST(PlayerSafety, SignalsEndPlaybackCleanly) {
    for (int signal : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(signal);
        const fs::path dir = freshDir("playback" + std::to_string(signal));
        run_program::Run l{"vortelle", {"--size", "160x120", "--windowed", "--stats"}, dir, {HEADLESS[0], HEADLESS[1]}};
        l.signalWhenSeen = "stats:";
        l.signal = signal;
        const run_program::Outcome run = run_program::run(l);
        EXPECT_EQ(run.exitCode, 0) << signal << ": " << run.output();
        // The show's first second draws: the frame figures follow the line's other fields.
        const std::regex figures(
            "stats: [0-9.]+ frames/s, .*; per frame: director [0-9.]+ ms, meshes [0-9.]+ ms, drawing [0-9.]+ ms, "
            "[1-9][0-9]* vertices, [1-9][0-9]* triangles, [1-9][0-9]* draw calls\n");
        EXPECT_TRUE(std::regex_search(run.output(), figures)) << run.output();
        // Before them, once: the time the start took.
        const std::regex firstFrame("(^|\n)start: first frame [0-9]+ ms after the program started\n");
        EXPECT_TRUE(std::regex_search(run.output().substr(0, run.output().find("stats:")), firstFrame)) << run.output();
    }
}

// A soundtrack that cannot be read (a directory, a pipe nobody writes to, an endless device) leaves
// the show silent with a warning; it never blocks the start or takes all the memory.
TEST(PlayerSafety, AnUnreadableSoundtrackLeavesTheShowSilent) {
    const struct {
        const char* name;
        std::function<void(const fs::path&)> make;
        const char* message;
    } cases[] = {
        {"directory", [](const fs::path& p) { fs::create_directories(p); }, "(vortelle.ogg is a directory)"},
        {"pipe", [](const fs::path& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); }, "(vortelle.ogg is not a regular file)"},
        {"endless", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }, "(vortelle.ogg is not a regular file)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path dir = freshDir(std::string("soundtrack-") + c.name);
        c.make(dir / "vortelle.ogg");
        run_program::Run l{"vortelle", {"--size", "160x120", "--windowed"}, dir, {HEADLESS[0], HEADLESS[1]}};
        l.signalWhenSeen = "the show runs without sound";
        l.signal = SIGINT;
        const run_program::Outcome run = run_program::run(l);
        EXPECT_EQ(run.exitCode, 0) << c.name << ": " << run.output();
        EXPECT_NE(run.output().find(std::string("vortelle: cannot open the soundtrack ") + c.message +
                                  "; the show runs without sound"),
                  std::string::npos)
            << c.name << ": " << run.output();
    }
}

TEST(PlayerSafety, WithoutADisplayThePlayerSaysSoAndStops) {
    const fs::path dir = freshDir("nodisplay");
    for (const std::vector<std::string>& args : {std::vector<std::string>{}, {"--windowed", "--size", "160x120"}}) {
        const run_program::Outcome run = run_program::run(
            {"vortelle", args, dir, {{"SDL_VIDEODRIVER", ""}, {"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}, {"SDL_AUDIODRIVER", "dummy"}}});
        EXPECT_EQ(run.exitCode, 1) << run.output();
        EXPECT_NE(run.output().find("no display available; use --render or --video"), std::string::npos) << run.output();
    }
}

}  // namespace
