// showc and the player as a user runs them, on hostile paths and values: an output that already
// holds other things, inputs that are directories, devices, pipes or too large, and probe times that
// are not numbers in the show. Each run is the built program with its exit code and its stderr.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <stb_image.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "platform/run_program.h"

namespace fs = std::filesystem;

namespace {

// Reads the whole file as bytes; a file that cannot be opened reads as empty.
std::string readText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Creates or truncates the file; a failed open writes nothing and reports nothing.
void writeText(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

struct Outcome {
    int exit = -1;
    std::string out, err;
};

// Runs `program args` (split into words as the shell splits them) in the build folder; a run that
// hangs is stopped after a minute.
Outcome run(const std::string& program, const std::string& args) {
    // Keeps the program's exit code and both captured streams in the test's own shape.
    const run_program::Outcome r = run_program::run({program, run_program::words(args)});
    return {r.exitCode, r.out, r.err};
}

const std::string FEATURE_SHOW = std::string(VORTELLE_SOURCE_DIR) + "/tests/showc/feature.show";

class CommandTest : public ::testing::Test {
protected:
    // Both programs must be built before any case runs; each test gets an empty folder under the
    // temporary directory, named by process id and test name, so concurrent runs and leftovers
    // from an earlier run do not mix in.
    void SetUp() override {
        for (const char* program : {"showc", "vortelle"}) ASSERT_TRUE(build_folder::has(program));
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        scratch = fs::temp_directory_path() / ("showc-command-" + std::to_string(::getpid())) / info->name();
        fs::remove_all(scratch);
        fs::create_directories(scratch);
    }
    // Removes the whole process folder, not only this test's, so nothing stays behind.
    void TearDown() override { fs::remove_all(scratch.parent_path()); }

    // A tables directory of the feature show.
    fs::path tables(const std::string& name) {
        // The path comes back even when the build fails; only the expectation records the failure.
        const fs::path dir = scratch / name;
        EXPECT_EQ(run("showc", "build '" + FEATURE_SHOW + "' -o '" + dir.string() + "'").exit, 0);
        return dir;
    }
    fs::path scratch;
};

std::vector<std::string> entries(const fs::path& dir) {
    std::vector<std::string> names;
    // Sorted, since directory iteration order is unspecified and the cases list their entries
    // alphabetically.
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

const std::vector<std::string> TABLES = {"materials.bin", "presets.bin", "scenes.bin", "textures.bin", "timeline.bin"};
const std::vector<std::string> TABLES_AND_SOUNDTRACK = {"materials.bin", "presets.bin", "scenes.bin",
                                                        "textures.bin", "timeline.bin", "vortelle.ogg"};

// Both writers of a tables directory, on the same terms.
struct Writer {
    const char* name;
    std::string (*args)(const fs::path& out);
};
// Each writer gets the same output path, so every case below must hold for both showc build and
// vortelle --dump-show.
const Writer WRITERS[] = {
    {"showc", [](const fs::path& out) { return "build '" + FEATURE_SHOW + "' -o '" + out.string() + "'"; }},
    {"vortelle", [](const fs::path& out) { return "--dump-show '" + out.string() + "'"; }},
};

// For each writer and case the output path is prepared in a fresh folder, the writer runs, and the
// test checks the exit code, a part of stderr with {} standing for the output path, the
// directory's entries afterwards, and that no file holding precious or old text was replaced
// unless the run succeeded.
TEST_F(CommandTest, TablesGoOnlyWhereNothingElseIsLost) {
    struct Case {
        const char* what;
        std::function<fs::path(const fs::path& scratch)> prepare;  // returns the output path
        int exit;
        const char* message;                                 // part of stderr; empty for success
        std::vector<std::string> after;                      // the directory's entries afterwards
    } cases[] = {
        {"a new directory and its parents", [](const fs::path& s) { return s / "a" / "b"; }, 0, "", TABLES},
        {"an empty directory", [](const fs::path& s) { return fs::create_directory(s / "e"), s / "e"; }, 0, "", TABLES},
        {"tables of an earlier build, a stale font and a temporary file left by a crash",
         [](const fs::path& s) {
             fs::create_directory(s / "t");
             // On success the entries must equal TABLES exactly, so the stale font and both
             // temporary files are expected gone.
             for (const char* n : {"scenes.bin", "timeline.bin", "font.bin", ".scenes.bin.showc-new", ".font.bin.showc-new"}) writeText(s / "t" / n, "old");
             return s / "t";
         },
         0, "", TABLES},
        {"tables beside the show's soundtrack, which stays",
         [](const fs::path& s) {
             fs::create_directory(s / "o");
             writeText(s / "o" / "vortelle.ogg", "precious");
             return s / "o";
         },
         0, "", TABLES_AND_SOUNDTRACK},
        {"a directory that holds something else",
         [](const fs::path& s) {
             // One file that is not a table makes the writer refuse, leaving both it and the old
             // scenes.bin as they were.
             fs::create_directory(s / "k");
             writeText(s / "k" / "notes.txt", "precious");
             writeText(s / "k" / "scenes.bin", "old");
             return s / "k";
         },
         2, "will not write the tables into {}: it holds notes.txt, which is not a table", {"notes.txt", "scenes.bin"}},
        {"a table name that is a directory",
         [](const fs::path& s) { return fs::create_directories(s / "d" / "scenes.bin"), s / "d"; }, 2,
         "will not write the tables into {}: it holds scenes.bin, which is not a regular file", {"scenes.bin"}},
        {"a regular file", [](const fs::path& s) { return writeText(s / "f.txt", "precious"), s / "f.txt"; }, 2,
         "will not write the tables into {}: it is a file, not a directory", {}},
        {"a link to nothing", [](const fs::path& s) { return fs::create_symlink(s / "none", s / "l"), s / "l"; }, 2,
         "will not write the tables into {}: it is a symbolic link to nothing", {}},
        // A pipe of the test's own stands for a device: a writer that went wrong would destroy only it.
        {"a pipe", [](const fs::path& s) { return mkfifo((s / "p").c_str(), 0600), s / "p"; }, 2,
         "will not write the tables into {}: it is not a directory", {}},
    };
    for (const Writer& writer : WRITERS)
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(writer.name) + ": " + c.what);
            // A fresh folder per run keeps one case's files from leaking into the next, including
            // across the two writers.
            fs::remove_all(scratch / "w");
            fs::create_directory(scratch / "w");
            const fs::path out = c.prepare(scratch / "w");
            const Outcome r = run(writer.name, writer.args(out));
            EXPECT_EQ(r.exit, c.exit) << r.err;
            std::string message = c.message;
            // Only the first {} is replaced; an empty message means success, with nothing looked
            // for on stderr.
            if (const size_t at = message.find("{}"); at != std::string::npos) message.replace(at, 2, out.string());
            if (!message.empty()) {
                EXPECT_NE(r.err.find(message), std::string::npos) << r.err;
            }
            // is_directory follows links, so the link to nothing and the pipe skip this check and
            // the next one.
            if (fs::is_directory(out)) {
                EXPECT_EQ(entries(out), c.after);
            }
            if (fs::is_regular_file(out)) {
                EXPECT_EQ(readText(out), "precious");
            }
            // Files that must survive are checked wherever they exist, which is in the soundtrack
            // and notes cases.
            for (const char* kept : {"notes.txt", "vortelle.ogg"})
                if (fs::exists(out / kept)) {
                    EXPECT_EQ(readText(out / kept), "precious");
                }
            if (fs::is_regular_file(out / "scenes.bin")) {
                // scenes.bin reads old exactly when the run failed: a successful run replaced it,
                // a refused one left it.
                EXPECT_EQ(readText(out / "scenes.bin") == "old", c.exit != 0) << "tables are replaced only when written";
            }
        }
}

TEST_F(CommandTest, UnreadableInputsAreRefusedWithTheirNameAndWhy) {
    // Good tables are copied into four directories, each broken one way: a table that is a
    // directory, a font that is a link to a device, and a timeline one byte over its limit.
    const fs::path good = tables("good");
    auto copyTables = [&](const std::string& name) {
        // fs::copy with no options copies the files directly inside the directory, which is all a
        // tables directory holds.
        fs::copy(good, scratch / name);
        return scratch / name;
    };
    const fs::path sceneDir = copyTables("scene-dir"), textureDir = copyTables("texture-dir");
    const fs::path zeroFont = copyTables("zero-font"), longTimeline = copyTables("long-timeline");
    // The comma removes the table file and then makes a directory of the same name.
    for (const fs::path& dir : {sceneDir / "scenes.bin", textureDir / "textures.bin"}) fs::remove(dir), fs::create_directory(dir);
    fs::create_symlink("/dev/zero", zeroFont / "font.bin");
    // 46160 bytes is one more than the 46159 the expected message names.
    writeText(longTimeline / "timeline.bin", std::string(46160, '\0'));
    const fs::path src = scratch / "src";
    fs::create_directories(src / "sub");
    fs::create_symlink("/dev/zero", src / "zero.show");
    // Sources that reach a directory or a device through include or font follow; big.show has
    // 4194305 bytes, one over the 4194304 its message names.
    writeText(src / "include-dir.show", "include \"sub\"\n");
    writeText(src / "include-zero.show", "include \"zero.show\"\n");
    writeText(src / "font-zero.show", "font \"zero.show\"\n");
    writeText(src / "big.show", std::string((4u << 20) + 1, '#'));
    ASSERT_EQ(::mkfifo((src / "pipe.show").c_str(), 0600), 0);
    // Every build names the same output, which must not exist after all of them have been refused.
    const std::string out = " -o '" + (scratch / "out").string() + "'";
    struct Case {
        const char* program;
        std::string args;
        std::string message;
    } cases[] = {
        {"showc", "decompile " + sceneDir.string(), sceneDir.string() + "/scenes.bin is a directory"},
        {"showc", "report " + sceneDir.string(), sceneDir.string() + "/scenes.bin is a directory"},
        {"showc", "texture " + textureDir.string() + " --slot 0 --png x.png", textureDir.string() + "/textures.bin is a directory"},
        {"showc", "decompile " + zeroFont.string(), zeroFont.string() + "/font.bin is not a regular file"},
        {"showc", "probe state " + zeroFont.string() + " --times 0", zeroFont.string() + "/font.bin is not a regular file"},
        {"vortelle", "--show " + zeroFont.string() + " --render x.png --time 0", zeroFont.string() + "/font.bin is not a regular file"},
        {"showc", "decompile " + longTimeline.string(),
         longTimeline.string() + "/timeline.bin is larger than 46159 bytes, the most a timeline can be"},
        {"showc", "build " + src.string() + out, src.string() + ": error: " + src.string() + " is a directory"},
        {"showc", "build /dev/zero" + out, "/dev/zero is not a regular file"},
        {"showc", "build " + (src / "include-dir.show").string() + out, "include-dir.show:1:9: error: " + src.string() + "/sub is a directory"},
        {"showc", "build " + (src / "include-zero.show").string() + out, "include-zero.show:1:9: error: " + src.string() + "/zero.show is not a regular file"},
        {"showc", "build " + (src / "font-zero.show").string() + out, "font-zero.show:1:6: error: " + src.string() + "/zero.show is not a regular file"},
        {"showc", "build " + (src / "pipe.show").string() + out, "pipe.show is not a regular file"},
        {"showc", "build " + (src / "big.show").string() + out, "big.show is larger than 4194304 bytes, the most a show source can be"},
    };
    // Positions in the messages point at the quoted name: include and a space fill columns 1 to 8,
    // so the quote is column 9, and font and a space put it at column 6.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.program) + " " + c.args);
        const Outcome r = run(c.program, c.args);
        EXPECT_EQ(r.exit, 2) << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    }
    EXPECT_FALSE(fs::exists(scratch / "out"));
}

// The summary of a mesh agrees with the mesh it summarises, and both say which space they are in.
TEST_F(CommandTest, ProbeMeshSummaryAgreesWithTheVertices) {
    // The same probe runs twice, once with --summary, and the summary's counts, space and per-axis
    // ranges must match what the full vertex list gives.
    const std::string mesh = "probe mesh " + tables("t").string() + " --scene 0 --object 2 --time 1";
    const Outcome full = run("showc", mesh), summary = run("showc", mesh + " --summary");
    ASSERT_EQ(full.exit, 0) << full.err;
    ASSERT_EQ(summary.exit, 0) << summary.err;
    const auto vertices = nlohmann::json::parse(full.out), s = nlohmann::json::parse(summary.out);
    const auto& list = vertices["vertices"];
    ASSERT_GT(list.size(), 0u);
    // vertexCount must equal the full list's length, while primitiveCount and space must agree
    // field for field.
    EXPECT_EQ(s["vertexCount"], list.size());
    EXPECT_EQ(s["primitiveCount"], vertices["primitiveCount"]);
    EXPECT_EQ(s["space"], vertices["space"]);
    EXPECT_NE(s["space"].get<std::string>().find("origin at the camera's target"), std::string::npos);
    for (int axis = 0; axis < 3; ++axis) {
        // Each vertex is an array whose first three numbers are its position and next three its
        // normal; the first vertex seeds both minimum and maximum.
        float low = list[0][axis], high = low, normalLow = list[0][3 + axis], normalHigh = normalLow;
        for (const auto& v : list) {
            low = std::min(low, v[axis].get<float>()), high = std::max(high, v[axis].get<float>());
            normalLow = std::min(normalLow, v[3 + axis].get<float>());
            normalHigh = std::max(normalHigh, v[3 + axis].get<float>());
        }
        EXPECT_EQ(s["bounds"]["min"][axis], low);
        EXPECT_EQ(s["bounds"]["max"][axis], high);
        EXPECT_EQ(s["normals"]["min"][axis], normalLow);
        EXPECT_EQ(s["normals"]["max"][axis], normalHigh);
    }
    EXPECT_NEAR(s["normals"]["length"][1].get<float>(), 1.0f, 1e-5);
}

// Each refused value must name its option, quote the value as given, say why and give the range: 0
// to 154 seconds for times, 1 to 1000 for rates, 0 to 63 for scenes.
TEST_F(CommandTest, ProbeNumbersOutsideTheShowAreRefusedWithTheirRange) {
    const std::string dir = tables("t").string();
    const std::string mesh = "probe mesh " + dir + " --scene 0 --object 0 ";
    const std::string state = "probe state " + dir + " ";
    const std::string seconds = "give a number from 0 to 154 seconds";
    const std::string rate = "give a whole number from 1 to 1000";
    struct Case {
        std::string args, message;
    } cases[] = {
        {mesh + "--time nan", "--time: 'nan' is not a finite number; " + seconds},
        {mesh + "--time inf", "--time: 'inf' is not a finite number; " + seconds},
        {mesh + "--time 5e9", "--time: '5e9' is out of range; " + seconds},
        {mesh + "--time -1", "--time: '-1' is out of range; " + seconds},
        {mesh + "--time 1e999", "--time: '1e999' is out of range; " + seconds},
        {mesh + "--time 3s", "--time: '3s' is not a number; " + seconds},
        {mesh + "--fps 5e9", "--fps: '5e9' is out of range; " + rate},
        {"probe mesh " + dir + " --scene 64 --object 0", "--scene: '64' is out of range; give a whole number from 0 to 63"},
        {state + "--times 1,nan", "--times: 'nan' is not a finite number; " + seconds + ", like 0,1.5,10"},
        {state + "--times inf", "--times: 'inf' is not a finite number; " + seconds},
        {state + "--times 0,5e9", "--times: '5e9' is out of range; " + seconds},
        {state + "--times 1,,2", "--times: '' is not a number; " + seconds},
        {state + "--times 1 --fps inf", "--fps: 'inf' is not a finite number; " + rate},
        {state + "--times 1 --fps 5e9", "--fps: '5e9' is out of range; " + rate},
        {state + "--times 1 --fps 60abc", "--fps: '60abc' is not a number; " + rate},
        {state + "--times 1 --fps 2.5", "--fps: '2.5' is not a whole number; " + rate},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        const Outcome r = run("showc", c.args);
        EXPECT_EQ(r.exit, 2);
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    }
    // A valid pair of times with a valid rate must still run, and the 0.5 s time must appear in
    // the JSON output.
    const Outcome ok = run("showc", state + "--times 0,0.5 --fps 10");
    EXPECT_EQ(ok.exit, 0) << ok.err;
    EXPECT_NE(ok.out.find("\"time\": 0.5"), std::string::npos) << ok.out.substr(0, 200);
}

// A stored high byte that the player ignores: decompile and report say so on stderr, naming the file
// and the offset, and still do their work.
TEST_F(CommandTest, IgnoredStoredBytesAreWarnedAboutAndTheOutputStillComes) {
    const fs::path dir = tables("t");
    // Byte 3 is the high byte of the object-count word that starts at byte 2, which is the offset
    // the warning names.
    std::string scenes = readText(dir / "scenes.bin");
    scenes[3] = 1;  // the high byte of scene 0's object count
    writeText(dir / "scenes.bin", scenes);
    const std::string warning = "scenes.bin: warning: at byte 2: the object count word 0x01";
    const Outcome decompiled = run("showc", "decompile " + dir.string());
    EXPECT_EQ(decompiled.exit, 0) << decompiled.err;
    EXPECT_NE(decompiled.err.find(warning), std::string::npos) << decompiled.err;
    EXPECT_NE(decompiled.out.find("scene scene0"), std::string::npos);
    EXPECT_EQ(decompiled.err.find("no evaluator"), std::string::npos) << "advice on writing shows is report's business";
    const Outcome report = run("showc", "report " + dir.string());
    EXPECT_EQ(report.exit, 0) << report.err;
    EXPECT_NE(report.err.find(warning), std::string::npos) << report.err;
    EXPECT_FALSE(report.out.empty());
}

// A PNG's pixels as R, G, B; empty when it cannot be read.
struct Picture {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;
    // Rows of width pixels, three bytes each: pixel (32,32) of a 64-wide picture starts at (32 ×
    // 64 + 32) × 3 = 6240.
    const unsigned char* at(int x, int y) const { return &rgb[(static_cast<size_t>(y) * width + x) * 3]; }
};
Picture readPng(const fs::path& path) {
    Picture p;
    int channels = 0;
    // Asking for 3 channels makes stb_image convert any PNG to RGB; channels receives the file's
    // own count and is not used.
    unsigned char* pixels = stbi_load(path.string().c_str(), &p.width, &p.height, &channels, 3);
    if (!pixels) return p;
    p.rgb.assign(pixels, pixels + static_cast<size_t>(p.width) * p.height * 3);
    stbi_image_free(pixels);
    return p;
}

// Splits on newlines without a trailing empty line: "a\nb\n" gives two lines, "a\n\nb" three with
// an empty middle, and empty text none.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    for (size_t at = 0; at < text.size();) {
        const size_t end = text.find('\n', at);
        out.push_back(text.substr(at, end - at));
        at = end == std::string::npos ? text.size() : end + 1;
    }
    return out;
}

// Three textures of one side: `over` starts from the red that `first` left in its step 1, and
// `mixed` mixes two of its own earlier steps, unevenly so that swapped steps would show.
const char* STEPS_SHOW = R"(texture first size=64
  FillRct x=127 y=127 width=255 height=255 r=200 g=30 b=10
end

texture over size=64
  FillCrc x=127 y=127 radius=40 r=0 g=0 b=255
end

texture mixed size=64
  ClrAll
  base: CldNse spread=3 seed=5 topOctave=5
  HueBrt hue=60 brightness=128 gain=128
  MixStp stepA=base stepB=3 weightA=128 weightB=64 mode=0
end
)";

// --steps writes one PNG per instruction into a directory it makes, in order, says which source
// line made each, and its last step is the bitmap the slot gets, as the tables' runner writes it.
TEST_F(CommandTest, TextureStepsAreOnePngPerInstructionEndingOnTheSlotsBitmap) {
    const fs::path source = scratch / "steps.show", dir = scratch / "tables";
    writeText(source, STEPS_SHOW);
    ASSERT_EQ(run("showc", "build '" + source.string() + "' -o '" + dir.string() + "'").exit, 0);
    // Each case names a texture, the slot it takes by its order in the source, and the files
    // --steps should write with the line each one reports.
    const struct Case {
        const char* texture;
        int slot;
        std::vector<std::pair<std::string, std::string>> steps;  // file name, then where and what made it
    } cases[] = {
        {"first", 0, {{"step-01-FillRct.png", "steps.show:2  FillRct x=127 y=127 width=255 height=255 r=200 g=30 b=10"}}},
        {"over", 1, {{"step-01-FillCrc.png", "steps.show:6  FillCrc x=127 y=127 radius=40 r=0 g=0 b=255"}}},
        {"mixed", 2,
         {{"step-01-ClrAll.png", "steps.show:10  ClrAll"},
          {"step-02-CldNse.png", "steps.show:11  CldNse spread=3 seed=5 topOctave=5"},
          {"step-03-HueBrt.png", "steps.show:12  HueBrt hue=60 brightness=128 gain=128"},
          {"step-04-MixStp.png", "steps.show:13  MixStp stepA=2 stepB=3 weightA=128 weightB=64 mode=0"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.texture);
        const fs::path out = scratch / c.texture / "steps";  // parents made too
        const Outcome r = run("showc", "texture '" + source.string() + "' --texture " + c.texture +
                                                    " --steps --png '" + out.string() + "'");
        ASSERT_EQ(r.exit, 0) << r.err;
        const std::vector<std::string> names = entries(out), said = lines(r.out);
        ASSERT_EQ(names.size(), c.steps.size());
        ASSERT_EQ(said.size(), c.steps.size()) << r.out;
        for (size_t k = 0; k < names.size(); ++k) {
            EXPECT_EQ(names[k], c.steps[k].first);
            // Each output line is the file name, two spaces, the source path with its line number,
            // two spaces and the instruction; a step label such as base is printed as its step
            // number, 2.
            EXPECT_EQ(said[k], c.steps[k].first + "  " + scratch.string() + "/" + c.steps[k].second);
            // Each step is written at the texture's full side of 64.
            EXPECT_EQ(readPng(out / names[k]).width, 64);
        }
        const fs::path slotPng = scratch / c.texture / "slot.png", namedPng = scratch / c.texture / "named.png";
        const Outcome slot = run("showc", "texture '" + dir.string() + "' --slot " + std::to_string(c.slot) +
                                                       " --png '" + slotPng.string() + "'");
        ASSERT_EQ(slot.exit, 0) << slot.err;
        const Outcome named = run("showc", "texture '" + source.string() + "' --texture " + c.texture +
                                                        " --png '" + namedPng.string() + "'");
        ASSERT_EQ(named.exit, 0) << named.err;
        // The last step's pixels must equal both the slot from the built tables and the texture
        // rendered by name from the source.
        const std::vector<unsigned char> last = readPng(out / names.back()).rgb;
        EXPECT_EQ(readPng(slotPng).rgb, last);
        EXPECT_EQ(readPng(namedPng).rgb, last);
    }
    // The leftover: outside its disc, `over` shows the red `first` made; inside, its blue.
    const Picture over = readPng(scratch / "over" / "steps" / "step-01-FillCrc.png");
    EXPECT_EQ(std::vector<unsigned char>(over.at(0, 0), over.at(0, 0) + 3), (std::vector<unsigned char>{200, 30, 10}));
    EXPECT_EQ(std::vector<unsigned char>(over.at(32, 32), over.at(32, 32) + 3), (std::vector<unsigned char>{0, 0, 255}));
    // The mix reads steps 2 and 3 as their PNGs show them: A/2 + B/4 in every channel.
    const fs::path mixed = scratch / "mixed" / "steps";
    const Picture a = readPng(mixed / "step-02-CldNse.png"), b = readPng(mixed / "step-03-HueBrt.png");
    const Picture mix = readPng(mixed / "step-04-MixStp.png");
    ASSERT_EQ(mix.rgb.size(), a.rgb.size());
    size_t wrong = 0;
    // Each channel is checked with each weighted term truncated on its own: a 200 and b 100 give
    // 200 × 128 / 256 + 100 × 64 / 256 = 100 + 25 = 125.
    for (size_t i = 0; i < mix.rgb.size(); ++i) wrong += mix.rgb[i] != a.rgb[i] * 128 / 256 + b.rgb[i] * 64 / 256;
    EXPECT_EQ(wrong, 0u);
    EXPECT_NE(a.rgb, b.rgb) << "steps 2 and 3 differ, so a swap would show";
}

TEST_F(CommandTest, TextureStepsRefuseWhatTheyCannotShowOrWrite) {
    // One case per refusal: a misspelt texture name with a suggestion, an output that is a file, a
    // source error with its position, and options that do not go together or are out of range.
    const fs::path source = scratch / "steps.show", broken = scratch / "broken.show", file = scratch / "notes.txt";
    writeText(source, STEPS_SHOW);
    writeText(broken, "texture t size=64\n  ClrAll\n  FillRct wdth=3\nend\n");
    writeText(file, "precious");
    const std::string steps = " --steps --png '" + (scratch / "out").string() + "'";
    struct Case {
        std::string args, message;
    } cases[] = {
        {"'" + source.string() + "' --texture mixd" + steps, "no texture 'mixd' in " + source.string() + "; did you mean mixed?"},
        {"'" + source.string() + "' --texture mixed --steps --png '" + file.string() + "'",
         "will not write the steps into " + file.string() + ": it is a file, not a directory"},
        {"'" + broken.string() + "' --texture t" + steps, "broken.show:3:11: error: unknown operand 'wdth'"},
        {"'" + source.string() + "' --texture mixed --steps", "--steps needs --png OUTDIR"},
        {"'" + source.string() + "' --hashes --texture mixed", "--hashes runs the whole stage: it takes no --slot"},
        {"'" + source.string() + "' --hashes --workers 0", "--workers takes a number of threads from 1 to 8"},
        {"'" + source.string() + "' --texture mixed --workers 2 --png x.png", "--workers goes with --hashes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        const Outcome r = run("showc", "texture " + c.args);
        EXPECT_EQ(r.exit, 2);
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    }
    // The refused runs must leave the existing file untouched and create no output directory.
    EXPECT_EQ(readText(file), "precious");
    EXPECT_FALSE(fs::exists(scratch / "out"));
}

// --hashes runs every program as the player does and names each one's bitmap by its FNV-1a: the
// same lines from the source and from its tables, and on one thread, each the hash of the bytes
// --raw writes.
TEST_F(CommandTest, TextureHashesAreThoseOfEverySlotsBitmap) {
    const fs::path source = scratch / "steps.show", dir = scratch / "tables";
    writeText(source, STEPS_SHOW);
    ASSERT_EQ(run("showc", "build '" + source.string() + "' -o '" + dir.string() + "'").exit, 0);
    const Outcome fromSource = run("showc", "texture '" + source.string() + "' --hashes");
    const Outcome fromTables = run("showc", "texture '" + dir.string() + "' --hashes");
    // --workers 1 runs the stage on one thread; its lines must match the default run's.
    const Outcome oneThread = run("showc", "texture '" + dir.string() + "' --hashes --workers 1");
    ASSERT_EQ(fromSource.exit, 0) << fromSource.err;
    EXPECT_EQ(fromTables.out, fromSource.out);
    EXPECT_EQ(oneThread.out, fromSource.out);
    const std::vector<std::string> said = lines(fromSource.out);
    ASSERT_EQ(said.size(), 3u) << fromSource.out;
    for (int slot = 0; slot < 3; ++slot) {
        // Each slot's raw bytes are written to a file and hashed here to give the expected line.
        const fs::path raw = scratch / ("slot" + std::to_string(slot) + ".bgra");
        ASSERT_EQ(run("showc", "texture '" + dir.string() + "' --slot " + std::to_string(slot) + " --raw '" +
                                            raw.string() + "'").exit, 0);
        // 64-bit FNV-1a: start from its offset basis and, for each byte, xor it in and then
        // multiply by the FNV prime, wrapping modulo 2^64.
        uint64_t hash = 14695981039346656037ull;
        for (const char c : readText(raw)) hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
        char expected[96];
        // %016llx pads the hash to 16 lower-case hex digits, as the program's line is expected to
        // show it.
        std::snprintf(expected, sizeof expected, "slot %d mode 0 side 64 fnv1a %016llx", slot,
                      static_cast<unsigned long long>(hash));
        EXPECT_EQ(said[static_cast<size_t>(slot)], expected);
    }
}

// The start a newcomer is given: it builds with warnings as errors and its first seconds show a
// picture, not the clear colour; a second `new` into the same place writes nothing.
TEST_F(CommandTest, ANewShowBuildsWithoutWarningsAndShowsSomething) {
    const fs::path dir = scratch / "first", tables = dir / "tables", frame = scratch / "frame.png";
    // new must succeed into a missing directory; a second new into it must fail with exit 2 and
    // leave main.show as first written.
    const Outcome made = run("showc", "new '" + dir.string() + "'");
    ASSERT_EQ(made.exit, 0) << made.err;
    const std::string written = readText(dir / "main.show");
    const Outcome again = run("showc", "new '" + dir.string() + "'");
    EXPECT_EQ(again.exit, 2);
    EXPECT_NE(again.err.find("already exists and is not an empty directory"), std::string::npos) << again.err;
    EXPECT_EQ(readText(dir / "main.show"), written);

    // --werror makes warnings fail the build, and stderr must also be empty.
    const Outcome built =
        run("showc", "build '" + (dir / "main.show").string() + "' -o '" + tables.string() + "' --werror");
    ASSERT_EQ(built.exit, 0) << built.err;
    EXPECT_EQ(built.err, "");
    // One 160 × 120 frame at show time 2 is rendered to a PNG and read back as RGB.
    const Outcome shown = run("vortelle",
                              "--show '" + tables.string() + "' --render '" + frame.string() + "' --time 2 --size 160x120");
    ASSERT_EQ(shown.exit, 0) << shown.err;
    int w = 0, h = 0, channels = 0;
    unsigned char* rgb = stbi_load(frame.string().c_str(), &w, &h, &channels, 3);
    ASSERT_NE(rgb, nullptr);
    // Pixels away from the clear grey (120), and how many different colours there are.
    int drawn = 0;
    std::vector<int> colours;
    for (int i = 0; i < w * h; ++i) {
        const unsigned char* p = rgb + 3 * i;
        drawn += p[0] != 120 || p[1] != 120 || p[2] != 120;
        // Each colour is packed into one int, red in bits 16 to 23, so sorting and unique count
        // distinct colours.
        colours.push_back(p[0] << 16 | p[1] << 8 | p[2]);
    }
    stbi_image_free(rgb);
    std::sort(colours.begin(), colours.end());
    const auto distinct = std::unique(colours.begin(), colours.end()) - colours.begin();
    // More than a third of the 19200 pixels, over 6400, must be drawn, and more than 100 colours
    // must appear.
    EXPECT_GT(drawn, w * h / 3) << "most of the frame is the clear colour";
    EXPECT_GT(distinct, 100) << "the frame is nearly flat";
}

}  // namespace
