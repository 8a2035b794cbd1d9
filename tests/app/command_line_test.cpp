#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/command_line.h"

namespace {

bool parse(std::vector<std::string> args, Options& o, std::string& error) {
    args.insert(args.begin(), "vortelle");
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    return parseCommandLine(static_cast<int>(argv.size()), argv.data(), o, error);
}

TEST(CommandLine, GoodOptions) {
    Options o;
    std::string error;
    ASSERT_TRUE(parse({"--render", "f.png", "--time", "1.5", "--size", "320x240", "--fps", "30"}, o, error)) << error;
    EXPECT_EQ(o.renderOut, "f.png");
    EXPECT_DOUBLE_EQ(o.time, 1.5);
    EXPECT_EQ(o.width, 320);
    EXPECT_EQ(o.height, 240);
    EXPECT_EQ(o.fps, 30);
    Options w;
    ASSERT_TRUE(parse({"--windowed"}, w, error));
    EXPECT_TRUE(w.windowed);
    EXPECT_FALSE(w.sizeGiven);
}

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
        {{"--time", "3"}, "goes with --render"},
        {{"--from", "1", "--to", "2"}, "go with --render, --video or --contact-sheet"},
        {{"--render", "a.png", "--video", "b.mp4", "--time", "1"}, "separate runs"},
        {{"--aspect", "wide"}, "is not keep or stretch"},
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
        Options o;
        std::string error;
        EXPECT_FALSE(parse(c.args, o, error)) << c.args[0];
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

// NaN compares false with every bound, so each numeric option must refuse non-finite values
// before its range is looked at; huge values must be refused, not converted.
TEST(CommandLine, NumbersOutsideTheirRangesAreRefused) {
    const struct {
        const char* option;
        const char* range;
    } options[] = {
        {"--time", "give a number from 0 to 154 seconds"},   {"--from", "give a number from 0 to 154 seconds"},
        {"--to", "give a number from 0 to 154 seconds"},     {"--seek", "give a number from 0 to 154 seconds"},
        {"--every", "give a number from 0.05 to 154 seconds"}, {"--fps", "give a whole number from 1 to 1000"},
        {"--cols", "give a whole number from 1 to 256"},
    };
    const struct {
        const char* value;
        const char* problem;
    } values[] = {
        {"nan", "is not a finite number"}, {"-nan", "is not a finite number"}, {"inf", "is not a finite number"},
        {"-infinity", "is not a finite number"}, {"5e9", "is out of range"}, {"1e400", "is out of range"},
        {"-0.5", "is out of range"}, {"12abc", "is not a number"}, {"", "is not a number"},
    };
    for (const auto& option : options)
        for (const auto& v : values) {
            Options o;
            std::string error;
            EXPECT_FALSE(parse({option.option, v.value}, o, error)) << option.option << " " << v.value;
            const std::string expected = std::string(option.option) + ": '" + v.value + "' " + v.problem + "; " + option.range;
            EXPECT_EQ(error, expected);
        }
    Options o;
    std::string error;
    EXPECT_FALSE(parse({"--fps", "29.97"}, o, error));
    EXPECT_NE(error.find("is not a whole number"), std::string::npos) << error;
    ASSERT_TRUE(parse({"--render", "d", "--from", "0", "--to", "154", "--fps", "1000", "--cols", "256"}, o, error)) << error;
    EXPECT_EQ(o.fps, 1000);
    EXPECT_EQ(o.columns, 256);
    ASSERT_TRUE(parse({"--seek", "154", "--every", "0.05"}, o, error)) << error;
    EXPECT_DOUBLE_EQ(o.seek, 154);
}

}  // namespace
