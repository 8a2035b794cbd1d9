// synth as a user runs it, on outputs that cannot be written (a full disk, a file-size limit, a
// missing folder) and outputs that would replace its input. Each run is the built program in a child
// process, with its exit code, its stderr and the files it left.
#include <gtest/gtest.h>
#include <sys/resource.h>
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

#include "platform/run_program.h"

namespace fs = std::filesystem;

namespace {

// One bar of a sawtooth: about 40 kB of Ogg and 390 kB of WAV, rendered in a few milliseconds.
const char* const SMALL_SONG = "bars 1\ninstrument lead\n  wave saw\nend\npattern a\n  lead A4 -*7 C5 -*7\nend\n"
                               "arrange\n  0 a\nend\n";
const char* const EARLIER = "an earlier render";

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

constexpr rlim_t NO_LIMIT = RLIM_INFINITY;

// Runs synth in `dir` with a limit on the size of any file it writes (as `ulimit -f` sets, with
// SIGXFSZ ignored so that a write past it fails with EFBIG instead of killing the program).
run_program::Outcome runSynth(const fs::path& dir, const std::vector<std::string>& args, rlim_t fileLimit = NO_LIMIT) {
    run_program::Run r{"synth", args, dir};
    r.fileSizeLimit = fileLimit;
    return run_program::run(r);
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
        ASSERT_TRUE(build_folder::has("synth"));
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
        {"missing folder", {"-o", "missing/out.ogg"}, NO_LIMIT, 2,
         "synth: cannot write missing/out.ogg: the folder missing does not exist\n", {"earlier.ogg", "small.song"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path dir = freshDir(c.name);
        std::vector<std::string> args{"render", "small.song"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const run_program::Outcome run = runSynth(dir, args, c.fileLimit);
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
        const run_program::Outcome run = runSynth(dir, args);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_EQ(run.err, c.message);
        EXPECT_EQ(filesIn(dir), before);
        EXPECT_EQ(readFile(dir / "small.song"), SMALL_SONG);
        EXPECT_EQ(readFile(dir / "earlier.ogg"), EARLIER);
    }
    // Different names in other folders are different files.
    EXPECT_EQ(runSynth(dir, {"render", "small.song", "-o", "out.wav", "--wav", "sub/out.wav"}).exitCode, 0);
}

// The command line as a user meets it: help, the format chosen by the output's name, outputs that
// cannot be placed refused before the song is even read, a song at another tempo refused at its line,
// and a loudness target the ceiling leaves no room for warned of. Every refusal writes nothing.
TEST_F(SynthCommand, ArgumentsChooseTheFormatAndAreCheckedFirst) {
    using Files = std::vector<std::string>;
    const char* const fastSong = "tempo 130\n";
    const char* const lowCeiling = "master\n  target -8 ceiling -20\nend\n";
    const Files untouched{"earlier.ogg", "fast.song", "low.song", "small.song"};
    auto with = [&](const char* name) {
        Files files = untouched;
        files.push_back(name);
        std::sort(files.begin(), files.end());
        return files;
    };
    const struct {
        const char* name;
        std::vector<std::string> args;
        int exitCode;
        const char* message;  // the start of stderr
        Files left;
        const char* written;  // the file written, and how it starts
        const char* header;
    } cases[] = {
        {"Ogg by its name", {"render", "small.song", "-o", "out.ogg"}, 0, "", with("out.ogg"), "out.ogg", "OggS"},
        {"WAV by its name", {"render", "small.song", "-o", "out.wav"}, 0, "", with("out.wav"), "out.wav", "RIFF"},
        {"extension in capitals", {"render", "small.song", "-o", "OUT.WAV"}, 0, "", with("OUT.WAV"), "OUT.WAV", "RIFF"},
        {"another extension", {"render", "small.song", "-o", "out.mp3"}, 2,
         "synth: -o out.mp3: the name ends in neither .ogg (Ogg Vorbis) nor .wav (WAV), which choose the format\n",
         untouched, nullptr, nullptr},
        {"WAV option with an Ogg name", {"render", "small.song", "-o", "out.ogg", "--wav", "out2.ogg"}, 2,
         "synth: --wav out2.ogg: --wav writes WAV; end the name in .wav\n", untouched, nullptr, nullptr},
        // The output is checked before the song is read: this song does not exist.
        {"missing folder first", {"render", "absent.song", "-o", "nodir/x.ogg"}, 2,
         "synth: cannot write nodir/x.ogg: the folder nodir does not exist\n", untouched, nullptr, nullptr},
        {"file for a folder", {"render", "small.song", "-o", "small.song/x.ogg"}, 2,
         "synth: cannot write small.song/x.ogg: small.song is not a folder\n", untouched, nullptr, nullptr},
        {"existing folder for a file", {"render", "small.song", "-o", "."}, 2, "synth: -o .: the name ends in neither",
         untouched, nullptr, nullptr},
        {"another tempo", {"render", "fast.song", "-o", "out.ogg"}, 2,
         "fast.song:1:7: '130' is not the show's tempo, 125 BPM 4/4", untouched, nullptr, nullptr},
        {"another tempo, freed", {"render", "fast.song", "-o", "out.ogg", "--free-tempo"}, 0, "", with("out.ogg"),
         "out.ogg", "OggS"},
        {"target out of reach", {"render", "low.song", "-o", "out.ogg"}, 0, "synth: warning: low.song comes out at -",
         with("out.ogg"), "out.ogg", "OggS"},
        {"misspelt command", {"rendr", "small.song", "-o", "out.ogg"}, 2,
         "synth: unknown command 'rendr'; did you mean render?\nusage: synth render", untouched, nullptr, nullptr},
        {"misspelt option", {"render", "small.song", "-o", "out.ogg", "--wave", "out.wav"}, 2,
         "synth: unknown option '--wave'; did you mean --wav?\nusage:", untouched, nullptr, nullptr},
        {"no output", {"render", "small.song"}, 2, "synth: render needs -o OUT.ogg or -o OUT.wav\nusage:", untouched,
         nullptr, nullptr},
        {"nothing", {}, 2, "synth: no command\nusage:", untouched, nullptr, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path dir = freshDir(c.name);
        std::ofstream(dir / "fast.song") << fastSong << SMALL_SONG;
        std::ofstream(dir / "low.song") << lowCeiling << SMALL_SONG;
        const run_program::Outcome run = runSynth(dir, c.args);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
        EXPECT_TRUE(run.err.starts_with(c.message)) << run.err;
        EXPECT_EQ(filesIn(dir), c.left);
        if (c.written) {
            EXPECT_EQ(readFile(dir / c.written).substr(0, 4), c.header);
        }
    }
    // A folder named like an output is a folder all the same.
    const fs::path dir = freshDir("folder named like an output");
    fs::create_directory(dir / "sub.ogg");
    const run_program::Outcome folder = runSynth(dir, {"render", "small.song", "-o", "sub.ogg"});
    EXPECT_EQ(folder.exitCode, 2);
    EXPECT_EQ(folder.err, "synth: cannot write sub.ogg: it is a folder\n");
    // Help is asked for: usage on stdout, exit 0, with or without a command.
    for (const std::vector<std::string>& args : {std::vector<std::string>{"--help"}, {"render", "--help"}, {"-h"}}) {
        const run_program::Outcome help = runSynth(freshDir("help"), args);
        EXPECT_EQ(help.exitCode, 0);
        EXPECT_TRUE(help.out.starts_with("usage: synth render SONG -o OUT.ogg|OUT.wav")) << help.out;
        EXPECT_EQ(help.err, "");
    }
}

// The Ogg's TITLE is the song's 'title' line, else its file's name without the extension.
TEST_F(SynthCommand, TheOggIsTitledByTheSong) {
    const fs::path dir = freshDir("titles");
    std::ofstream(dir / "titled.song") << "title A Song Of Ours\n" << SMALL_SONG;
    ASSERT_EQ(runSynth(dir, {"render", "titled.song", "-o", "titled.ogg"}).exitCode, 0);
    ASSERT_EQ(runSynth(dir, {"render", "small.song", "-o", "small.ogg"}).exitCode, 0);
    // The comment header is stored as written: length-prefixed "TITLE=..." in the second packet.
    const std::string titled = readFile(dir / "titled.ogg"), plain = readFile(dir / "small.ogg");
    EXPECT_NE(titled.find("TITLE=A Song Of Ours"), std::string::npos);
    EXPECT_NE(plain.find(std::string("\x0b\0\0\0TITLE=small", 15)), std::string::npos);
    EXPECT_EQ(plain.find("Vortelle"), std::string::npos);
}

}  // namespace
