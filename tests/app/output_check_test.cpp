// The output options are checked before any work: a name that is a directory, a directory that is
// missing or is a file, a video over a pipe.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/command_line.h"
#include "app/output_check.h"

namespace fs = std::filesystem;

namespace {

// Builds a scratch directory holding a subdirectory "taken", a regular file and a named pipe, so
// each mode meets a directory, a file, a pipe, a missing parent and a parent that is a file.
TEST(OutputCheck, OutputsThatCannotBeWrittenAreRefusedBeforeAnyWork) {
    const fs::path dir = fs::temp_directory_path() / ("vortelle-output-check-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "taken");
    std::ofstream(dir / "file.txt") << "x";
    // The pipe tells the modes apart: a single frame is written into it in place, while a video
    // refuses it as not a regular file.
    ASSERT_EQ(mkfifo((dir / "pipe").c_str(), 0600), 0);
    const std::string d = dir.string() + "/";
    const struct {
        RunMode mode;
        std::string path;
        // Only a substring of the error is compared, so checkOutput may add more text around it.
        std::string message;  // empty: accepted
    } cases[] = {
        {MODE_RENDER_FRAME, d + "new.png", ""},
        {MODE_RENDER_FRAME, d + "file.txt", ""},  // replaced
        {MODE_RENDER_FRAME, d + "pipe", ""},      // written in place
        {MODE_RENDER_FRAME, "/dev/null", ""},
        {MODE_RENDER_FRAME, d + "taken", "--render: " + d + "taken is a directory; give a file name"},
        {MODE_RENDER_FRAME, d + "missing/f.png", "--render: the directory " + d + "missing does not exist"},
        {MODE_RENDER_FRAME, d + "file.txt/f.png", "--render: " + d + "file.txt is not a directory"},
        {MODE_RENDER_FRAME, "", "--render: give a file name"},
        {MODE_CONTACT_SHEET, d + "taken", "--contact-sheet: " + d + "taken is a directory; give a file name"},
        {MODE_CONTACT_SHEET, d + "missing/s.png", "--contact-sheet: the directory " + d + "missing does not exist"},
        {MODE_VIDEO, d + "new.mp4", ""},
        {MODE_VIDEO, d + "pipe", "--video: " + d + "pipe exists and is not a regular file; give a new file name"},
        {MODE_VIDEO, d + "taken", "--video: " + d + "taken is a directory"},
        {MODE_RENDER_RANGE, d + "taken", ""},
        {MODE_RENDER_RANGE, d + "new/deeper", ""},  // created with its parents
        {MODE_RENDER_RANGE, d + "file.txt", "--render: " + d + "file.txt exists and is not a directory; give a directory"},
        {MODE_RENDER_RANGE, d + "file.txt/frames", "--render: " + d + "file.txt is not a directory"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        Options o;
        o.mode = c.mode;
        // Each case sets all three output fields to its path, so whichever one the mode reads, it
        // sees that path.
        o.renderOut = o.contactSheetOut = o.videoOut = c.path;
        std::string error;
        const bool accepted = checkOutput(o, error);
        // An accepted case prints the error text with its path, so an unexpected refusal shows
        // why.
        if (c.message.empty()) {
            EXPECT_TRUE(accepted) << c.path << ": " << error;
            continue;
        }
        EXPECT_FALSE(accepted) << c.path;
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
    // The range case "new/deeper" is accepted, yet no directory may appear: the check only
    // inspects paths and leaves creating them to the later work.
    EXPECT_FALSE(fs::exists(dir / "new")) << "the check creates nothing";
    fs::remove_all(dir);
}

}  // namespace
