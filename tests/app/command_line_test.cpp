/*
 * Tests the command-line parser from three sides: the README's options table and the --help text
 * must name exactly the long options the parser takes, good argument lists must set the expected
 * fields and run mode, and bad ones must fail with an error holding a given message. Each case
 * builds its argv through parse, which supplies the program name, so a case lists only options.
 * Case tables run in loops under SCOPED_TRACE of the first argument, so a failure names its case.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/command_line.h"

namespace {

// The strings are taken by value so they stay writable and alive for the call; each a.data() is a
// char* into one of them, valid until args goes out of scope after parseCommandLine returns. The
// inserted "vortelle" becomes argv[0].
bool parse(std::vector<std::string> args, Options& o, std::string& error) {
    args.insert(args.begin(), "vortelle");
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    return parseCommandLine(static_cast<int>(argv.size()), argv.data(), o, error);
}

// The long options written in `text` ("--size", not "-h").
std::set<std::string> longOptionsIn(const std::string& text) {
    // Two dashes, a lowercase letter, then lowercase letters and hyphens: "--contact-sheet" and
    // "--render" in "--render OUT.png" match, while "-h" and placeholders such as "WIDTHxHEIGHT"
    // do not. Static, so the pattern is compiled once.
    static const std::regex option("--[a-z][a-z-]*");
    std::set<std::string> names;
    for (auto m = std::sregex_iterator(text.begin(), text.end(), option); m != std::sregex_iterator(); ++m)
        names.insert(m->str());
    return names;
}

// Only names starting with "--" are kept, so any short form the parser lists is not demanded of
// the README or the usage text.
std::set<std::string> longOptionsParsed() {
    std::set<std::string> names;
    for (const std::string& name : optionNames())
        if (name.starts_with("--")) names.insert(name);
    return names;
}

// The first column of every row of the README's options table.
std::string readmeOptionColumn() {
    // Each "## " heading resets inSection, true only under exactly "## Options", so rows of other
    // tables are skipped. The first cell is cut at the second '|' (searched from index 1): "|
    // `--size WxH` | ..." gives "| `--size WxH` ". An unreadable README yields an empty column.
    std::ifstream in(std::string(VORTELLE_SOURCE_DIR) + "/README.md");
    std::string line, column;
    bool inSection = false;
    while (std::getline(in, line)) {
        if (line.starts_with("## ")) inSection = line == "## Options";
        if (!inSection || !line.starts_with("| `")) continue;
        column += line.substr(0, line.find('|', 1)) + "\n";
    }
    return column;
}

TEST(CommandLine, TheReadmeTableListsEveryOptionTheParserTakes) {
    const std::string column = readmeOptionColumn();
    // Guards against a README without the table, which would otherwise compare an empty set and
    // report every option as missing.
    ASSERT_FALSE(column.empty()) << "no options table under '## Options' in README.md";
    // Set equality fails both on an option the README lacks and on one it lists that the parser
    // does not take; the column is printed to show which.
    EXPECT_EQ(longOptionsIn(column), longOptionsParsed()) << column;
}

// --help shows every option, either on a line of its own or in the form of the option it goes with.
TEST(CommandLine, HelpShowsEveryOptionTheParserTakes) {
    // Same comparison against the usage text, so an option named only inside another option's line
    // still counts as shown.
    EXPECT_EQ(longOptionsIn(usageText()), longOptionsParsed()) << usageText();
}

TEST(CommandLine, GoodOptions) {
    Options o;
    std::string error;
    // --render with --time selects the single-frame mode, and "320x240" is split into width and
    // height.
    ASSERT_TRUE(parse({"--render", "f.png", "--time", "1.5", "--size", "320x240", "--fps", "30"}, o, error)) << error;
    EXPECT_EQ(o.renderOut, "f.png");
    EXPECT_DOUBLE_EQ(o.time, 1.5);
    EXPECT_EQ(o.width, 320);
    EXPECT_EQ(o.height, 240);
    EXPECT_EQ(o.fps, 30);
    EXPECT_EQ(o.mode, MODE_RENDER_FRAME);
    Options w;
    // --windowed alone stays in playback and leaves sizeGiven false, so the size can still come
    // from elsewhere.
    ASSERT_TRUE(parse({"--windowed"}, w, error));
    EXPECT_TRUE(w.windowed);
    EXPECT_FALSE(w.sizeGiven);
    EXPECT_EQ(w.mode, MODE_PLAYBACK);
}

// The output option chooses the mode; a stretch given by one end runs to the other end of the show.
TEST(CommandLine, TheOutputChoosesTheMode) {
    // from and to hold the expected stretch: 0 and -1 are what a run without --from or --to ends
    // with, so "--to 3" alone gives 0 to 3 and "--from 100" alone gives 100 to -1.
    const struct {
        std::vector<std::string> args;
        RunMode mode;
        double from, to;
    } cases[] = {
        {{"--render", "d", "--from", "2", "--to", "3"}, MODE_RENDER_RANGE, 2, 3},
        {{"--render", "d", "--to", "3"}, MODE_RENDER_RANGE, 0, 3},
        {{"--video", "v.mp4", "--from", "100"}, MODE_VIDEO, 100, -1},
        {{"--contact-sheet", "s.png", "--every", "2", "--cols", "4"}, MODE_CONTACT_SHEET, 0, -1},
        {{"--dump-show", "t"}, MODE_DUMP_SHOW, 0, -1},
        {{"--list-modes"}, MODE_LIST_MODES, 0, -1},
        {{"--edit"}, MODE_EDIT, 0, -1},
        {{"--edit", "my.show", "--size", "1024x768"}, MODE_EDIT, 0, -1},
        {{"--edit", "--soundtrack", "song.ogg"}, MODE_EDIT, 0, -1},
        {{"--video", "v.mp4", "--soundtrack", "song.ogg"}, MODE_VIDEO, 0, -1},
        {{"--soundtrack", "song.ogg", "--seek", "5"}, MODE_PLAYBACK, 0, -1},
        {{"--size", "1024x768", "--edit"}, MODE_EDIT, 0, -1},
        {{"--seek", "153.9", "--loop", "--stats", "--aspect", "keep", "--vsync", "--size", "640x480"}, MODE_PLAYBACK, 0, -1},
        {{"--help", "--seek", "20", "--time", "1"}, MODE_PLAYBACK, 0, -1},  // help wins over the mode checks
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args[0]);
        Options o;
        std::string error;
        // ASSERT stops the whole test at the first case that fails to parse, so later cases are
        // not checked against a half-filled Options.
        ASSERT_TRUE(parse(c.args, o, error)) << c.args[0] << ": " << error;
        EXPECT_EQ(o.mode, c.mode) << c.args[0];
        EXPECT_DOUBLE_EQ(o.from, c.from) << c.args[0];
        EXPECT_DOUBLE_EQ(o.to, c.to) << c.args[0];
    }
}

TEST(CommandLine, EditTakesAnOptionalSource) {
    Options named, bare;
    std::string error;
    ASSERT_TRUE(parse({"--edit", "shows/my.show", "--size", "640x480"}, named, error)) << error;
    EXPECT_EQ(named.editSource, "shows/my.show");
    EXPECT_EQ(named.width, 640);
    ASSERT_TRUE(parse({"--edit", "--size", "640x480"}, bare, error)) << error;
    EXPECT_EQ(bare.editSource, "");
    Options withSound;
    ASSERT_TRUE(parse({"--edit", "--soundtrack", "song.ogg"}, withSound, error)) << error;
    EXPECT_EQ(withSound.editSource, "");
    EXPECT_EQ(withSound.soundtrack, "song.ogg");
}

// Each message need only appear somewhere in the error, so a case can pin a full sentence or just
// a telling fragment such as "separate runs".
TEST(CommandLine, BadOptionsNameTheProblem) {
    const struct {
        std::vector<std::string> args;
        const char* message;
    } cases[] = {
        {{"--bogus"}, "unknown option '--bogus'"},
        {{"--size"}, "--size needs a value"},
        {{"--size", "320"}, "is not WIDTHxHEIGHT"},
        {{"--size", "0x10"}, "is not WIDTHxHEIGHT"},
        {{"--render", "f.png"}, "--render needs --time"},
        {{"--render", "f.png", "--time", "abc"}, "'abc' is not a number"},
        {{"--render", "f.png", "--time", "-1"}, "'-1' is out of range; give a number from 0 to 154 seconds"},
        {{"--render", "d", "--from", "5", "--to", "2"}, "need 0 <= A <= B"},
        {{"--time", "3"}, "--time does nothing in playback: it goes with --render OUT.png --time SEC"},
        {{"--from", "1", "--to", "2"}, "--from does nothing in playback: it goes with --render DIR --from A --to B, --video or --contact-sheet"},
        // An option that has no meaning in the run's mode is refused rather than ignored.
        {{"--render", "f.png", "--time", "1", "--to", "5"}, "--to does nothing with --render OUT.png --time SEC: it goes with --render DIR"},
        {{"--render", "f.png", "--time", "1", "--seek", "5"}, "--seek does nothing with --render OUT.png --time SEC: it goes with playback"},
        {{"--video", "v.mp4", "--loop"}, "--loop does nothing with --video: it goes with playback"},
        {{"--contact-sheet", "s.png", "--windowed"}, "--windowed does nothing with --contact-sheet: it goes with playback"},
        {{"--render", "d", "--from", "1", "--cols", "4"}, "--cols does nothing with --render DIR --from A --to B: it goes with --contact-sheet"},
        {{"--fps", "30"}, "--fps does nothing in playback: it goes with --render, --video or --contact-sheet"},
        {{"--render", "f.png", "--time", "1", "--soundtrack", "s.ogg"}, "--soundtrack does nothing with --render OUT.png --time SEC: it goes with playback, --video or --edit"},
        {{"--soundtrack", ""}, "--soundtrack: give a file name"},
        {{"--dump-show", "t", "--show", "s"}, "--show does nothing with --dump-show: it goes with playback, --render, --video or --contact-sheet"},
        {{"--list-modes", "--size", "640x480"}, "--size does nothing with --list-modes"},
        {{"--seek", "154"}, "--seek: '154' is at or past the end of the show, which lasts 154 seconds; give a time before it"},
        {{"--video", "odd.mp4", "--size", "161x121"}, "--video: H.264 needs an even width and height, and --size 161x121 has an odd one; give --size 160x120"},
        {{"--video", "odd.mp4", "--size", "1x480"}, "give --size 2x480"},
        {{"--render", "a.png", "--video", "b.mp4", "--time", "1"}, "separate runs"},
        {{"--aspect", "wide"}, "is not keep or stretch"},
        {{"--edit", "a.show", "--render", "f.png", "--time", "1"}, "separate runs"},
        {{"--edit", "--seek", "5"}, "--seek does nothing with --edit: it goes with playback"},
        {{"--seek", "200"}, "--seek: '200' is out of range; give a number from 0 to 154 seconds"},
        {{"--cols", "0"}, "--cols"},
        {{"--render", "f.png", "--time", "1", "--fps", "0"}, "--fps"},
        {{"--video", "x.png"}, "'x.png' does not name a video file; end it in .mp4"},
        {{"--video", "mp4"}, "does not name a video file"},
        {{"--size", "99999999999x1"}, "is not WIDTHxHEIGHT"},
        {{"--size", "320x240x"}, "is not WIDTHxHEIGHT"},
        {{"--size", "-320x240"}, "is not WIDTHxHEIGHT"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args[0]);
        Options o;
        std::string error;
        EXPECT_FALSE(parse(c.args, o, error)) << c.args[0];
        // npos means the message was not found; the whole error is printed to show what came
        // instead.
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

// NaN compares false with every bound, so each numeric option must refuse non-finite values
// before its range is looked at; huge values must be refused, not converted.
TEST(CommandLine, NumbersOutsideTheirRangesAreRefused) {
    // Every numeric option with the exact range sentence its error must end with.
    const struct {
        const char* option;
        const char* range;
    } options[] = {
        {"--time", "give a number from 0 to 154 seconds"},   {"--from", "give a number from 0 to 154 seconds"},
        {"--to", "give a number from 0 to 154 seconds"},     {"--seek", "give a number from 0 to 154 seconds"},
        {"--every", "give a number from 0.05 to 154 seconds"}, {"--fps", "give a whole number from 1 to 1000"},
        {"--cols", "give a whole number from 1 to 256"},
    };
    // Values each option must refuse, with the problem phrase expected; hexadecimal, hex-float and
    // leading-space forms get their own "not a decimal number" wording.
    const struct {
        const char* value;
        const char* problem;
    } values[] = {
        {"nan", "is not a finite number"}, {"-nan", "is not a finite number"}, {"inf", "is not a finite number"},
        {"-infinity", "is not a finite number"}, {"5e9", "is out of range"}, {"1e400", "is out of range"},
        {"-0.5", "is out of range"}, {"12abc", "is not a number"}, {"", "is not a number"},
        {"0x10", "is not a decimal number"}, {"0x1p3", "is not a decimal number"}, {" 5", "is not a decimal number"},
        {".", "is not a number"}, {"1e", "is not a number"},
    };
    // Every option is crossed with every value, 7 x 14 = 98 cases, and the error must match
    // exactly, e.g. "--fps: 'nan' is not a finite number; give a whole number from 1 to 1000".
    for (const auto& option : options)
        for (const auto& v : values) {
            SCOPED_TRACE(std::string(option.option) + " " + v.value);
            Options o;
            std::string error;
            EXPECT_FALSE(parse({option.option, v.value}, o, error)) << option.option << " " << v.value;
            const std::string expected = std::string(option.option) + ": '" + v.value + "' " + v.problem + "; " + option.range;
            EXPECT_EQ(error, expected);
        }
    Options o;
    std::string error;
    // A fraction for a whole-number option is refused on its own grounds, checked here outside the
    // table.
    EXPECT_FALSE(parse({"--fps", "29.97"}, o, error));
    EXPECT_NE(error.find("is not a whole number"), std::string::npos) << error;
    // The upper and lower bounds are inclusive: --to 154, --fps 1000, --cols 256 and --every 0.05
    // are all accepted, unlike --seek 154, which the earlier table refuses.
    ASSERT_TRUE(parse({"--contact-sheet", "s.png", "--from", "0", "--to", "154", "--fps", "1000", "--cols", "256",
                       "--every", "0.05"}, o, error)) << error;
    EXPECT_EQ(o.fps, 1000);
    EXPECT_EQ(o.columns, 256);
    EXPECT_DOUBLE_EQ(o.every, 0.05);
    Options seek;
    // A leading plus sign is accepted, and 2x2 is a valid size.
    ASSERT_TRUE(parse({"--seek", "+153.999", "--size", "2x2"}, seek, error)) << error;
    EXPECT_DOUBLE_EQ(seek.seek, 153.999);
    Options render;
    // Exponent notation is decimal and accepted: 1.5e1 parses as 15.
    ASSERT_TRUE(parse({"--render", "f.png", "--time", "1.5e1"}, render, error)) << error;
    EXPECT_DOUBLE_EQ(render.time, 15);
}

}  // namespace
