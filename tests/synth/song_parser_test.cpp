#include <gtest/gtest.h>

#include "render.h"
#include "song_parser.h"

using namespace synth;

namespace {

const char* const smallSong = R"(# two instruments, one two-bar pattern
tempo 120 4/4
steps 8
instrument lead
  wave pulse width 0.3   attack 0.01 # comment after values
end
instrument kick kick
end
pattern a 16
  lead A4 - - . C#5+E5:9 . Bb3 -
  lead - - .*6
  kick x . o . X . . .
  kick x .*3 x . . .
end
arrange
  0 a
  1-3 a
end
)";

TEST(SongParser, ReadsNotesHoldsChordsAndHits) {
    Song song = parseSong(smallSong);
    EXPECT_EQ(song.bpm, 120);
    EXPECT_EQ(song.stepsPerBar, 8);
    ASSERT_EQ(song.instruments.size(), 2u);
    EXPECT_EQ(song.instruments[0].wave, Wave::pulse);
    EXPECT_DOUBLE_EQ(song.instruments[0].width, 0.3);
    EXPECT_EQ(song.instruments[1].voice, VoiceKind::drum);

    struct Expected {
        int step, length, pitch;
        double velocity;
    };
    const Expected expected[] = {
        {0, 3, 69, 0.8},  {4, 1, 73, 1.0}, {4, 1, 76, 1.0}, {6, 4, 58, 0.8},  // Bb3 held across the line
        {0, 1, -1, 0.8},  {2, 1, -1, 0.45}, {4, 1, -1, 1.0}, {8, 1, -1, 0.8}, {12, 1, -1, 0.8},
    };
    const Pattern& p = song.patterns.at(0);
    ASSERT_EQ(p.notes.size(), std::size(expected));
    for (size_t i = 0; i < p.notes.size(); ++i) {
        EXPECT_EQ(p.notes[i].step, expected[i].step) << i;
        EXPECT_EQ(p.notes[i].length, expected[i].length) << i;
        EXPECT_EQ(p.notes[i].pitch, expected[i].pitch) << i;
        EXPECT_DOUBLE_EQ(p.notes[i].velocity, expected[i].velocity) << i;
    }
}

TEST(SongParser, LongPatternsFollowTheBarGrid) {
    Song song = parseSong(smallSong);
    SongClock clock(song);
    EXPECT_EQ(clock.bars, 3);
    EXPECT_EQ(clock.barStart(1), 88200);  // 2 s bars at 120 BPM
    std::vector<ScheduledNote> notes = scheduleNotes(song, clock);
    std::vector<int64_t> kicks;
    for (const ScheduledNote& n : notes) {
        if (n.instrument == 1) kicks.push_back(n.request.start);
    }
    // Bar 1 plays the pattern's second bar although its entry starts there; bar 2 its first again.
    const int64_t step = 11025;
    std::vector<int64_t> expected;
    for (int64_t s : {0, 2, 4, 8, 12, 16, 18, 20}) expected.push_back(s * step);
    EXPECT_EQ(kicks, expected);
}

struct BadSong {
    const char* name;
    const char* text;
    int line, column;
    const char* message;
};

const BadSong badSongs[] = {
    {"unknown statement", "tempo 125\nvolume 3\n", 2, 1, "unknown statement"},
    {"tempo out of range", "tempo 1000\n", 1, 7, "tempo must be"},
    {"bad number", "instrument a\n  cutoff fast\nend\n", 2, 10, "expected a number"},
    {"value out of range", "instrument a\n  attack 0.1 sustain 2\nend\n", 2, 22, "outside"},
    {"unknown parameter", "instrument a\n  wobble 1\nend\n", 2, 3, "unknown parameter"},
    {"parameter without value", "instrument a\n  gain -3 pan\nend\n", 2, 11, "needs a value"},
    {"unknown kind", "instrument a cowbell\nend\n", 1, 14, "unknown kind"},
    {"unknown instrument in pattern", "pattern p\n  bass A1 . . .\nend\n", 2, 3, "unknown instrument"},
    {"not a note", "steps 4\ninstrument a\nend\npattern p\n  a A1 H2 . .\nend\n", 5, 8, "not a note"},
    {"hold with nothing", "steps 4\ninstrument a\nend\npattern p\n  a . - . .\nend\n", 5, 7, "holds nothing"},
    {"too many steps", "steps 4\ninstrument a\nend\npattern p\n  a A1 . . . A2\nend\n", 5, 14, "more than 4"},
    {"bad repeat", "steps 4\ninstrument a\nend\npattern p\n  a A1*x . . .\nend\n", 5, 8, "whole number"},
    {"short track", "steps 4\ninstrument a\nend\npattern p\n  a A1 . .\nend\n", 6, 1, "3 of 4 steps"},
    {"note on a drum", "steps 4\ninstrument k kick\nend\npattern p\n  k A1 . . .\nend\n", 5, 5, "is a drum"},
    {"unknown pattern", "arrange\n  0-8 verse\nend\n", 2, 7, "unknown pattern"},
    {"backwards range", "steps 4\ninstrument a\nend\npattern p\n  a A1 . . .\nend\narrange\n  8-4 p\nend\n", 8,
     3, "run forwards"},
    {"past the end", "bars 4\nsteps 4\ninstrument a\nend\npattern p\n  a A1 . . .\nend\narrange\n  2-6 p\nend\n", 9,
     1, "past the song's end"},
    {"unclosed block", "tempo 125\ninstrument a\n  gain -3\n", 2, 1, "not closed"},
    {"stray end", "end\n", 1, 1, "without an open block"},
    {"backwards automation", "instrument a\nend\nautomate a cutoff 0:200 8:900 4:300\n", 3, 31, "forwards"},
};

class MalformedSong : public ::testing::TestWithParam<BadSong> {};

TEST_P(MalformedSong, ReportsLineAndColumn) {
    const BadSong& bad = GetParam();
    try {
        parseSong(bad.text);
        FAIL() << "parsed without error";
    } catch (const SongError& e) {
        EXPECT_EQ(e.line, bad.line);
        EXPECT_EQ(e.column, bad.column);
        EXPECT_NE(std::string(e.what()).find(bad.message), std::string::npos) << e.what();
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, MalformedSong, ::testing::ValuesIn(badSongs),
                         [](const ::testing::TestParamInfo<BadSong>& p) {
                             std::string name = p.param.name;
                             for (char& c : name) c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             return name;
                         });

TEST(SongParser, FileErrorsNameThePath) {
    try {
        loadSong("/nonexistent/x.song");
        FAIL();
    } catch (const SongError& e) {
        EXPECT_EQ(e.line, 0);
        EXPECT_NE(std::string(e.what()).find("/nonexistent/x.song"), std::string::npos);
    }
}

TEST(Presets, EveryKindApplies) {
    std::string names = presetNames();
    size_t pos = 0;
    while (pos < names.size()) {
        size_t space = names.find(' ', pos);
        if (space == std::string::npos) space = names.size();
        Instrument inst;
        EXPECT_TRUE(applyPreset(inst, names.substr(pos, space - pos))) << names.substr(pos, space - pos);
        pos = space + 1;
    }
}

}  // namespace
