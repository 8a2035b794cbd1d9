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
        {{"--render", "f.png", "--time", "-1"}, "must not be negative"},
        {{"--render", "d", "--from", "5", "--to", "2"}, "need 0 <= A <= B"},
        {{"--time", "3"}, "goes with --render"},
        {{"--from", "1", "--to", "2"}, "go with --render or --video"},
        {{"--render", "a.png", "--video", "b.mp4", "--time", "1"}, "separate runs"},
        {{"--aspect", "wide"}, "is not keep or stretch"},
        {{"--seek", "200"}, "--seek: must be from 0 to 154"},
        {{"--cols", "0"}, "--cols"},
        {{"--render", "f.png", "--time", "1", "--fps", "0"}, "--fps"},
    };
    for (const auto& c : cases) {
        Options o;
        std::string error;
        EXPECT_FALSE(parse(c.args, o, error)) << c.args[0];
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

}  // namespace
