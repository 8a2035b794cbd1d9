// synth as a user runs it, on outputs that cannot be written (a full disk, a file-size limit, a
// missing folder) and outputs that would replace its input. Each run is the built program in a child
// process, with its exit code, its stderr and the files it left.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

fs::path synthProgram() {
    const char* dir = std::getenv("VORTELLE_BUILD_DIR");
    return fs::absolute(fs::path(dir ? dir : ".") / "synth");
}

// One bar of a sawtooth: about 40 kB of Ogg and 390 kB of WAV, rendered in a few milliseconds.
const char* const SMALL_SONG = "bars 1\ninstrument lead\n  wave saw\nend\npattern a\n  lead A4 -*7 C5 -*7\nend\n"
                               "arrange\n  0 a\nend\n";
const char* const EARLIER = "an earlier render";

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

struct Outcome {
    int exitCode = -1;  // -1 when killed
    std::string err;
};

constexpr rlim_t NO_LIMIT = RLIM_INFINITY;

// Runs synth in `dir` with a limit on the size of any file it writes (as `ulimit -f` sets, with
// SIGXFSZ ignored so that a write past it fails with EFBIG instead of killing the program).
Outcome runSynth(const fs::path& dir, const std::vector<std::string>& args, rlim_t fileLimit = NO_LIMIT) {
    const std::string exe = synthProgram().string();
    const fs::path errFile = dir.parent_path() / (dir.filename().string() + ".stderr");
    const pid_t pid = fork();
    if (pid == 0) {
        const rlimit limit{fileLimit, fileLimit};
        if (chdir(dir.c_str()) != 0 || setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(127);
        std::signal(SIGXFSZ, SIG_IGN);
        if (!std::freopen(errFile.c_str(), "w", stderr)) _exit(127);
        alarm(60);  // a hang ends the run instead of the test
        std::vector<char*> argv{const_cast<char*>(exe.c_str())};
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        std::perror(argv[0]);
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, readFile(errFile)};
}

std::vector<std::string> filesIn(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

class SynthCommand : public ::testing::Test {
protected:
    void SetUp() override {
        if (!fs::exists(synthProgram())) GTEST_SKIP() << "no " << synthProgram();
        root = fs::temp_directory_path() / ("synth-command-" + std::to_string(getpid()));
    }
    void TearDown() override { fs::remove_all(root); }

    // A fresh folder holding small.song and an earlier render, earlier.ogg.
    fs::path freshDir(const std::string& name) {
        const fs::path dir = root / name;
        fs::remove_all(dir);
        fs::create_directories(dir);
        std::ofstream(dir / "small.song") << SMALL_SONG;
        std::ofstream(dir / "earlier.ogg") << EARLIER;
        return dir;
    }
    fs::path root;
};

// A write that fails says which file and why, exits 1 and leaves nothing under the name asked for:
// no partial file, no temporary, and an earlier file of that name as it was.
TEST_F(SynthCommand, AFailedWriteLeavesNothingUnderTheNameAsked) {
    using Files = std::vector<std::string>;
    const struct {
        const char* name;
        std::vector<std::string> args;
        rlim_t fileLimit;
        int exitCode;
        const char* message;
        Files left;
    } cases[] = {
        {"written", {"-o", "out.ogg", "--wav", "out.wav"}, NO_LIMIT, 0, "", {"earlier.ogg", "out.ogg", "out.wav", "small.song"}},
        {"device full", {"-o", "/dev/full"}, NO_LIMIT, 1, "synth: cannot write /dev/full: No space left on device\n",
         {"earlier.ogg", "small.song"}},
        {"Ogg past the file-size limit", {"-o", "out.ogg"}, 16 << 10, 1, "synth: cannot write out.ogg: File too large\n",
         {"earlier.ogg", "small.song"}},
        {"WAV past the file-size limit", {"-o", "out.ogg", "--wav", "out.wav"}, 100 << 10, 1,
         "synth: cannot write out.wav: File too large\n", {"earlier.ogg", "out.ogg", "small.song"}},
        {"over an earlier render", {"-o", "earlier.ogg"}, 16 << 10, 1, "synth: cannot write earlier.ogg: File too large\n",
         {"earlier.ogg", "small.song"}},
        {"missing folder", {"-o", "missing/out.ogg"}, NO_LIMIT, 1,
         "synth: cannot write missing/out.ogg: No such file or directory\n", {"earlier.ogg", "small.song"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path dir = freshDir(c.name);
        std::vector<std::string> args{"render", "small.song"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const Outcome run = runSynth(dir, args, c.fileLimit);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
        EXPECT_EQ(run.err, c.message);
        EXPECT_EQ(filesIn(dir), c.left);
        EXPECT_EQ(readFile(dir / "earlier.ogg"), EARLIER);
    }
    const fs::path written = root / "written";
    EXPECT_EQ(readFile(written / "out.ogg").substr(0, 4), "OggS");
    EXPECT_EQ(fs::file_size(written / "out.wav"), 44u + 4u * 84672u + 4u * 13230u);  // a bar and the 0.3 s tail
}

// An output that is the song, by any spelling or link, or that is the other output, is refused
// before anything is rendered or written.
TEST_F(SynthCommand, AnOutputThatIsAnInputIsRefused) {
    const fs::path dir = freshDir("clash");
    fs::create_directory(dir / "sub");
    fs::create_symlink("small.song", dir / "link.ogg");
    fs::create_hard_link(dir / "small.song", dir / "hard.ogg");
    const std::vector<std::string> before = filesIn(dir);
    const struct {
        std::vector<std::string> outputs;
        const char* message;
    } cases[] = {
        {{"-o", "small.song"}, "synth: small.song is the song being read; write to another file\n"},
        {{"-o", "./small.song"}, "synth: ./small.song is the song being read; write to another file\n"},
        {{"-o", "sub/../small.song"}, "synth: sub/../small.song is the song being read; write to another file\n"},
        {{"-o", "link.ogg"}, "synth: link.ogg is the song being read; write to another file\n"},
        {{"-o", "hard.ogg"}, "synth: hard.ogg is the song being read; write to another file\n"},
        {{"-o", "out.ogg", "--wav", "small.song"}, "synth: small.song is the song being read; write to another file\n"},
        {{"-o", "earlier.ogg", "--wav", "./earlier.ogg"}, "synth: -o earlier.ogg and --wav ./earlier.ogg are the same file\n"},
        {{"-o", "out.ogg", "--wav", "out.ogg"}, "synth: -o out.ogg and --wav out.ogg are the same file\n"},
        {{"-o", "sub/../out.ogg", "--wav", "./out.ogg"}, "synth: -o sub/../out.ogg and --wav ./out.ogg are the same file\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.outputs[1] + (c.outputs.size() > 2 ? " " + c.outputs[3] : ""));
        std::vector<std::string> args{"render", "small.song"};
        args.insert(args.end(), c.outputs.begin(), c.outputs.end());
        const Outcome run = runSynth(dir, args);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_EQ(run.err, c.message);
        EXPECT_EQ(filesIn(dir), before);
        EXPECT_EQ(readFile(dir / "small.song"), SMALL_SONG);
        EXPECT_EQ(readFile(dir / "earlier.ogg"), EARLIER);
    }
    // Different names in other folders are different files.
    EXPECT_EQ(runSynth(dir, {"render", "small.song", "-o", "out.ogg", "--wav", "sub/out.ogg"}).exitCode, 0);
}

}  // namespace
