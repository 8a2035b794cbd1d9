// The one full render of the soundtrack: its figures against their targets, printed for the log.
#include <gtest/gtest.h>

#include <chrono>
#include <iostream>

#include "figures.h"
#include "song_parser.h"

using namespace synth;

namespace {

TEST(SoundtrackFigures, FullRenderMeetsItsTargets) {
    Song song = loadSong(VORTELLE_SONG_PATH, TempoRule::show);
    auto t0 = std::chrono::steady_clock::now();
    Rendered r = renderSong(song);
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    Figures f = measure(song, r.audio, seconds);
    printFigures(std::cout, f);

    EXPECT_LE(f.truePeakDb, -1.0);
    EXPECT_GE(f.integratedLufs, -16.0);
    EXPECT_LE(f.integratedLufs, -12.0);
    // The limiter holds its ceiling as a true peak, and the loudness lands on the song's target.
    EXPECT_LE(f.truePeakDb, song.master.ceiling + 1e-3);
    EXPECT_NEAR(f.integratedLufs, song.master.target, loudnessTolerance);
    EXPECT_GT(f.durationSeconds, 153.6);
    EXPECT_LT(f.durationSeconds, 154.0);
    ASSERT_EQ(f.sections.size(), 10u);
    // The arrangement's shape: the intro and the breakdown sit well below the drop.
    const double drop = f.sections[7].lufs;
    EXPECT_LT(f.sections[0].lufs, drop - 3.0);
    EXPECT_LT(f.sections[5].lufs, drop - 3.0);
    for (const SectionFigure& s : f.sections) {
        SCOPED_TRACE(s.name);
        EXPECT_GE(drop + 0.5, s.lufs);
    }
}

}  // namespace
