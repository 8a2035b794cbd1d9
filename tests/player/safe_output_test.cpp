// The player under hostile conditions: interrupted runs, a failing or vanishing encoder, output
// names that look like options, a full disk, no display. Each run is the real program in a child
// process with its own environment.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

fs::path player() {
    const char* dir = std::getenv("VORTELLE_BUILD_DIR");
    return fs::absolute(fs::path(dir ? dir : ".") / "vortelle");
}

// A fresh, empty folder per test.
fs::path freshDir(const std::string& name) {
    // One folder per test process: test runs of two build trees at once must not share files.
    const fs::path dir = fs::temp_directory_path() / ("vortelle-safe-output-" + std::to_string(getpid())) / name;
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

struct Outcome {
    int exitCode = -1;  // -1 when the player did not exit by itself
    std::string output;
};

struct Launch {
    std::vector<std::string> args;
    fs::path cwd;
    std::vector<std::pair<std::string, std::string>> env;  // an empty value unsets the variable
    const char* signalWhenSeen = nullptr;                  // send `signal` once the output holds this
    int signal = 0;
};

// Runs the player to its end (killing it after a minute), stdout and stderr into one file.
Outcome runPlayer(const Launch& l) {
    const fs::path log = l.cwd / "player.log";
    const std::string exe = player().string();  // before the child changes directory
    const pid_t pid = fork();
    if (pid == 0) {
        if (chdir(l.cwd.c_str()) != 0) {
            std::perror("chdir");
            _exit(127);
        }
        for (const auto& [name, value] : l.env) value.empty() ? unsetenv(name.c_str()) : setenv(name.c_str(), value.c_str(), 1);
        if (!freopen(log.c_str(), "w", stdout) || dup2(fileno(stdout), 2) < 0) _exit(127);
        std::vector<char*> argv{const_cast<char*>(exe.c_str())};
        for (const std::string& a : l.args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        std::perror(argv[0]);
        _exit(127);
    }
    Outcome run;
    bool signalled = false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    int status = 0;
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            run.output = readFile(log);
            return run;
        }
        if (l.signalWhenSeen && !signalled && readFile(log).find(l.signalWhenSeen) != std::string::npos) {
            kill(pid, l.signal);
            signalled = true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.output = readFile(log);
    return run;
}

// Files in `dir` other than the log: what a run left behind.
std::vector<std::string> leftBehind(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().filename() != "player.log" && e.path().filename() != "bin") names.push_back(e.path().filename());
    return names;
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

TEST(PlayerSafety, AnInterruptedVideoLeavesNoFileAndExitsWithTheSignal) {
    const struct {
        int signal;
        int exitCode;
    } cases[] = {{SIGINT, 130}, {SIGTERM, 143}};
    for (const auto& c : cases) {
        const fs::path dir = freshDir("interrupt" + std::to_string(c.signal));
        Launch l{{"--video", "show.mp4", "--size", "64x48", "--fps", "10"}, dir, {HEADLESS[0], HEADLESS[1]}};
        l.env.push_back(fakeEncoder(dir, "cat > /dev/null"));
        l.signalWhenSeen = "video: frame";
        l.signal = c.signal;
        const Outcome run = runPlayer(l);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.output;
        EXPECT_NE(run.output.find("interrupted at frame"), std::string::npos) << run.output;
        EXPECT_TRUE(leftBehind(dir).empty()) << leftBehind(dir).front();
    }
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
        const fs::path dir = freshDir(std::string("encoder-") + c.name);
        Launch l{{"--video", "show.mp4", "--size", "64x48", "--fps", "10", "--from", "0", "--to", "2"},
                 dir, {HEADLESS[0], HEADLESS[1]}};
        l.env.push_back(fakeEncoder(dir, c.script));
        const Outcome run = runPlayer(l);
        EXPECT_EQ(run.exitCode, 1) << c.name << ": " << run.output;
        EXPECT_NE(run.output.find(c.message), std::string::npos) << c.name << ": " << run.output;
        EXPECT_NE(run.output.find("show.mp4 is not written"), std::string::npos) << run.output;
        EXPECT_TRUE(leftBehind(dir).empty()) << c.name << ": " << leftBehind(dir).front();
    }
}

// Names ffmpeg would read as options or protocols are written as plain files of that name.
TEST(PlayerSafety, VideoNamesThatLookLikeOptionsAreFiles) {
    const fs::path dir = freshDir("names");
    for (const char* name : {"-y.mp4", "clip:1.mp4", "-version.mkv"}) {
        const Outcome run = runPlayer({{"--video", name, "--size", "64x48", "--fps", "10", "--from", "0", "--to", "0.3"},
                                   dir, {HEADLESS[0], HEADLESS[1]}});
        EXPECT_EQ(run.exitCode, 0) << name << ": " << run.output;
        EXPECT_GT(fs::exists(dir / name) ? fs::file_size(dir / name) : 0u, 1000u) << name;
    }
    std::vector<std::string> files = leftBehind(dir);
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, (std::vector<std::string>{"-version.mkv", "-y.mp4", "clip:1.mp4"}));
}

TEST(PlayerSafety, OutputThatCannotBeWrittenFails) {
    const fs::path dir = freshDir("unwritable");
    fs::create_directories(dir / "taken.png");
    const struct {
        std::vector<std::string> args;
        int exitCode;
        const char* message;
    } cases[] = {
        {{"--render", "/dev/full", "--time", "0", "--size", "32x24"}, 1, "cannot write /dev/full: No space left on device"},
        {{"--render", "taken.png", "--time", "0", "--size", "32x24"}, 1, "cannot write taken.png: Is a directory"},
        {{"--render", "missing/f.png", "--time", "0", "--size", "32x24"}, 1, "cannot write missing/f.png"},
        {{"--video", "taken.png"}, 2, "does not name a video file"},
        {{"--contact-sheet", "s.png", "--size", "8192x8192", "--cols", "256"}, 2, "give a smaller --size"},
    };
    for (const auto& c : cases) {
        const Outcome run = runPlayer({c.args, dir, {HEADLESS[0], HEADLESS[1]}});
        EXPECT_EQ(run.exitCode, c.exitCode) << c.args[1] << ": " << run.output;
        EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
    }
    EXPECT_TRUE(fs::is_directory(dir / "taken.png"));
}

// Ctrl-C and SIGTERM end playback as closing its window does.
TEST(PlayerSafety, SignalsEndPlaybackCleanly) {
    for (int signal : {SIGINT, SIGTERM}) {
        const fs::path dir = freshDir("playback" + std::to_string(signal));
        Launch l{{"--size", "160x120", "--windowed", "--stats"}, dir, {HEADLESS[0], HEADLESS[1]}};
        l.signalWhenSeen = "stats:";
        l.signal = signal;
        const Outcome run = runPlayer(l);
        EXPECT_EQ(run.exitCode, 0) << signal << ": " << run.output;
        // The show's first second draws: the frame figures follow the line's other fields.
        const std::regex figures(
            "stats: [0-9.]+ frames/s, .*; per frame: director [0-9.]+ ms, meshes [0-9.]+ ms, drawing [0-9.]+ ms, "
            "[1-9][0-9]* vertices, [1-9][0-9]* triangles, [1-9][0-9]* draw calls\n");
        EXPECT_TRUE(std::regex_search(run.output, figures)) << run.output;
    }
}

TEST(PlayerSafety, WithoutADisplayThePlayerSaysSoAndStops) {
    const fs::path dir = freshDir("nodisplay");
    for (const std::vector<std::string>& args : {std::vector<std::string>{}, {"--windowed", "--size", "160x120"}}) {
        const Outcome run = runPlayer(
            {args, dir, {{"SDL_VIDEODRIVER", ""}, {"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}, {"SDL_AUDIODRIVER", "dummy"}}});
        EXPECT_EQ(run.exitCode, 1) << run.output;
        EXPECT_NE(run.output.find("no display available; use --render or --video"), std::string::npos) << run.output;
    }
}

}  // namespace
