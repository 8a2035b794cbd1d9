// The show's song itself: it parses, keeps the show's tempo and fills every bar.
#include <gtest/gtest.h>

#include <set>

#include "content/tempo.h"
#include "render.h"
#include "song_parser.h"

using namespace synth;

namespace {

TEST(SoundtrackSong, KeepsTheShowTempo) {
    Song song = loadSong(VORTELLE_SONG_PATH);
    EXPECT_EQ(song.bpm, showTempo::beatsPerMinute);
    EXPECT_EQ(song.beatsPerBar, showTempo::beatsPerBar);
    SongClock clock(song);
    // Bar 24 of the song starts on the show's bar 24, to the sample.
    EXPECT_EQ(clock.barStart(24), int64_t(showTempo::barBeatToMs(24) * 44.1));
    EXPECT_EQ(clock.bars, showTempo::barCount);
    // The song's full length, tail included and converted from samples to milliseconds, must end
    // before the show does.
    EXPECT_LT(double(clock.totalSamples(song.tail)) / sampleRate * 1000.0, showTempo::showEndMs);
}

TEST(SoundtrackSong, ArrangementCoversEveryBar) {
    Song song = loadSong(VORTELLE_SONG_PATH);
    SongClock clock(song);
    std::set<int> arranged, sounding;
    for (const ArrangeEntry& e : song.arrangement) {
        // endBar is exclusive, so an entry covers firstBar up to endBar - 1.
        for (int bar = e.firstBar; bar < e.endBar; ++bar) arranged.insert(bar);
    }
    // The start of bar 1 serves as the length of every bar, which holds only if bars are equal and
    // bar 0 starts at sample 0.
    const int64_t barLength = clock.barStart(1);
    for (const ScheduledNote& n : scheduleNotes(song, clock)) {
        int64_t end = n.request.start + n.request.gateSamples;
        // Marks each bar a note overlaps: starting at 1.5 bars with a one-bar gate, it ends at 2.5
        // and marks bars 1 and 2.
        for (int64_t bar = n.request.start / barLength; bar * barLength < end; ++bar) sounding.insert(int(bar));
    }
    for (int bar = 0; bar < showTempo::barCount; ++bar) {
        EXPECT_TRUE(arranged.count(bar)) << "bar " << bar << " has no patterns";
        EXPECT_TRUE(sounding.count(bar)) << "bar " << bar << " is silent";
    }
    // The highest arranged bar must be the show's last, so nothing is arranged past the show.
    EXPECT_EQ(*arranged.rbegin(), showTempo::barCount - 1);
    ASSERT_EQ(song.sections.size(), 10u);
    for (size_t i = 0; i < song.sections.size(); ++i) {
        EXPECT_EQ(song.sections[i].bar, int(i) * showTempo::sectionBars);
    }
}

}  // namespace
