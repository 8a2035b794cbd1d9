// The frame figures at the end of the --stats line: averages over the frames of one report.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "app/playback.h"

namespace {

// The buffer is filled with 'x' first, so a missing terminator shows up as trailing x's. size may
// be smaller than the 200 bytes, to test cutting.
std::string formatted(const FigureSums& sums, size_t size = 200) {
    char out[200];
    std::memset(out, 'x', sizeof out);
    formatFigureAverages(sums, out, size);
    return out;
}

// Averages of the two frames: director (0.25 + 0.75) / 2 = 0.50. Counts are rounded: 903 / 2 =
// 451.5 shows as 452, and 11 / 2 = 5.5 shows as 6.
TEST(StatsLine, AveragesTheFramesOfTheSecond) {
    FrameFigures a;
    a.directorMs = 0.25;
    a.meshMs = 1.5;
    a.drawMs = 3.0;
    a.vertices = 300;
    a.triangles = 100;
    a.drawCalls = 4;
    FrameFigures b = a;
    b.directorMs = 0.75;
    b.vertices = 603;
    b.triangles = 200;
    b.drawCalls = 7;
    FigureSums sums;
    addFigures(sums, a);
    addFigures(sums, b);
    EXPECT_EQ(sums.frames, 2);
    EXPECT_EQ(formatted(sums), "; per frame: director 0.50 ms, meshes 1.50 ms, drawing 3.00 ms, 452 vertices, "
                               "150 triangles, 6 draw calls");
}

TEST(StatsLine, NoFramesGiveZerosAndASmallBufferIsCutAndTerminated) {
    EXPECT_EQ(formatted(FigureSums{}), "; per frame: director 0.00 ms, meshes 0.00 ms, drawing 0.00 ms, 0 vertices, "
                                       "0 triangles, 0 draw calls");
    // Twelve bytes hold the 11 characters of "; per frame" plus the terminator.
    EXPECT_EQ(formatted(FigureSums{}, 12), "; per frame");
}

}  // namespace
