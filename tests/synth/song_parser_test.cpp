#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "render.h"
#include "song_parser.h"

using namespace synth;

namespace {

// Eight steps a bar and a 16-step pattern make pattern a two bars long. Each instrument writes its
// track over two lines, and the second line picks up at step 8. SongClock reports 3 bars for this
// arrangement, so the entry 1-3 covers bars 1 and 2.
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

// The same song with its lines ended as another system writes them.
std::string withLineEnds(const std::string& text, const std::string& lineEnd) {
    // Each character is copied as it is, except '\n', which becomes the given ending; "\r\n" turns
    // every line into a CRLF line.
    std::string out;
    for (char c : text) out += c == '\n' ? lineEnd : std::string(1, c);
    return out;
}

// Each parameter is the line ending put in place of '\n' in smallSong.
class LineEnds : public ::testing::TestWithParam<const char*> {};

// The same notes and line numbers must come out for LF, CRLF and bare CR endings.
TEST_P(LineEnds, ReadNotesHoldsChordsAndHits) {
    Song song = parseSong(withLineEnds(smallSong, GetParam()));
    EXPECT_EQ(song.bpm, 120);
    EXPECT_EQ(song.stepsPerBar, 8);
    ASSERT_EQ(song.instruments.size(), 2u);
    EXPECT_EQ(song.instruments[0].wave, Wave::pulse);
    EXPECT_DOUBLE_EQ(song.instruments[0].width, 0.3);
    EXPECT_EQ(song.instruments[1].voice, VoiceKind::drum);

    // Drum hits carry pitch -1. The default velocity is 0.8, o is 0.45, and X or :9 is 1.0.
    struct Expected {
        int step, length, pitch;
        double velocity;
    };
    // The lead's first line has A4 at step 0, held by two dashes, so its length is 3. C#5+E5:9 at
    // step 4 gives two notes of velocity 1.0. Bb3 starts at step 6 and is held at 7; the next
    // line's "- -" holds it at 8 and 9, which makes its length 4. The kick's second line starts at
    // step 8: its hits land on steps 8 and 12, because .*3 fills steps 9 to 11.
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
    // "1-3 a" is the 17th line. This holds only if a CRLF pair counts as one line end and a lone
    // CR counts as one as well.
    EXPECT_EQ(song.arrangement.at(1).line, 17);  // line numbers count every kind of line end
}

// Test names take letters, digits and underscores only, so each ending is given a readable name
// instead of its raw control characters.
INSTANTIATE_TEST_SUITE_P(SongParser, LineEnds, ::testing::Values("\n", "\r\n", "\r"),
                         [](const ::testing::TestParamInfo<const char*>& p) {
                             return std::string(p.param) == "\n" ? "LF" : std::string(p.param) == "\r" ? "CR" : "CRLF";
                         });

// At 120 BPM in 4/4, a bar is 4 beats of 0.5 s, which is 88200 samples. With 8 steps that is 11025
// samples a step.
TEST(SongParser, LongPatternsFollowTheBarGrid) {
    Song song = parseSong(smallSong);
    SongClock clock(song);
    EXPECT_EQ(clock.bars, 3);
    EXPECT_EQ(clock.barStart(1), 88200);  // 2 s bars at 120 BPM
    std::vector<ScheduledNote> notes = scheduleNotes(song, clock);
    std::vector<int64_t> kicks;
    for (const ScheduledNote& n : notes) {
        // Instrument index 1 is the kick, the second instrument defined.
        if (n.instrument == 1) kicks.push_back(n.request.start);
    }
    // Bar 1 plays the pattern's second bar although its entry starts there; bar 2 its first again.
    const int64_t step = 11025;
    std::vector<int64_t> expected;
    // Bar 0 plays the pattern's first bar (steps 0, 2, 4). Bar 1 plays its second bar (8, 12), and
    // bar 2 its first again (16, 18, 20). This shows the pattern's bar follows the song's bar, not
    // the start of the arrangement entry.
    for (int64_t s : {0, 2, 4, 8, 12, 16, 18, 20}) expected.push_back(s * step);
    EXPECT_EQ(kicks, expected);
}

// A hit takes a velocity as a note does (x:5); X and o stand for their own. The title is the rest of
// its line. An instrument may be named like a statement and still play in a pattern.
TEST(SongParser, HitVelocitiesTitlesAndNamesLikeStatements) {
    // The title's tab and runs of spaces collapse to single spaces, and the trailing comment is
    // dropped. x:N gives a velocity of N/9, so x:5 is 5/9 and x:9 is 1.0. The instrument named
    // tail is index 1, and its A4 is the fifth note.
    const Song song = parseSong("title  A Song\tOf Ours  # not this\nsteps 4\ninstrument k kick\nend\n"
                                "instrument tail\nend\npattern p\n  k x:5 X o x:9\n  tail A4 . . .\nend\n");
    EXPECT_EQ(song.title, "A Song Of Ours");
    const double expected[] = {5 / 9.0, 1.0, 0.45, 1.0};
    const Pattern& p = song.patterns.at(0);
    ASSERT_EQ(p.notes.size(), std::size(expected) + 1);
    for (size_t i = 0; i < std::size(expected); ++i) EXPECT_DOUBLE_EQ(p.notes[i].velocity, expected[i]) << i;
    EXPECT_EQ(p.notes.back().instrument, 1);
    EXPECT_EQ(parseSong("bars 1\n").title, "");  // loadSong names it after its file
}

// The soundtrack keeps the show's tempo, and a song that names another is refused at the value that
// differs; other songs may take any.
TEST(SongParser, TheSoundtrackKeepsTheShowTempo) {
    // Each refusal names the 1-based line and column of the offending value: column 7 is the tempo
    // number, and column 11 the time signature after "tempo 125 ".
    const struct {
        const char* text;
        int line, column;
        const char* message;
    } refused[] = {
        {"tempo 130\n", 1, 7, "'130' is not the show's tempo, 125 BPM 4/4: the soundtrack keeps it"},
        {"tempo 125 3/4\n", 1, 11, "'3/4' is not the show's tempo, 125 BPM 4/4"},
        {"bars 2\ntempo 124.5 4/4\n", 2, 7, "'124.5' is not the show's tempo"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.text);
        try {
            // ADD_FAILURE records the failure without leaving the test, so the TempoRule::any
            // check below still runs for this text.
            parseSong(c.text, TempoRule::show);
            ADD_FAILURE() << "parsed without error";
        } catch (const SongError& e) {
            EXPECT_EQ(e.line, c.line);
            EXPECT_EQ(e.column, c.column);
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
        // The same text passes under TempoRule::any, which shows the refusal comes from the show
        // rule and not from a range check.
        EXPECT_NO_THROW(parseSong(c.text, TempoRule::any));
    }
    // A tempo without a signature, or no tempo at all, is accepted under the show rule.
    for (const char* text : {"tempo 125 4/4\n", "tempo 125\n", "bars 2\n"}) {
        SCOPED_TRACE(text);
        EXPECT_NO_THROW(parseSong(text, TempoRule::show)) << text;
    }
}

// message only needs to appear inside the error text, but line and column must match exactly.
struct BadSong {
    const char* name;
    const char* text;
    int line, column;
    const char* message;
};

const BadSong badSongs[] = {
    {"unknown statement", "tempo 125\nvolume 3\n", 2, 1, "unknown statement"},
    {"line ended by CR", "# a comment\rtempo 125\rvolume 3\r", 3, 1, "unknown statement"},
    {"lines ended by CR, CRLF and LF", "tempo 125\r\n\r\rinstrument a\n  gain -3\r  pan 2\r\nend\r\n", 6, 7,
     "outside"},
    {"tempo out of range", "tempo 1000\n", 1, 7, "tempo must be"},
    {"bad number", "instrument a\n  cutoff fast\nend\n", 2, 10, "expected a number"},
    {"value out of range", "instrument a\n  attack 0.1 sustain 2\nend\n", 2, 22, "outside"},
    {"unknown parameter", "instrument a\n  wobble 1\nend\n", 2, 3, "unknown parameter"},
    {"parameter without value", "instrument a\n  gain -3 pan\nend\n", 2, 11, "needs a value"},
    {"unknown kind", "instrument a cowbell\nend\n", 1, 14, "unknown kind"},
    {"unknown instrument in pattern", "pattern p\n  bass A1 . . .\nend\n", 2, 3,
     "unknown instrument 'bass' (an instrument is defined above the lines that play it)"},
    {"not a note", "steps 4\ninstrument a\nend\npattern p\n  a A1 H2 . .\nend\n", 5, 8, "not a note"},
    {"hold with nothing", "steps 4\ninstrument a\nend\npattern p\n  a . - . .\nend\n", 5, 7, "holds nothing"},
    {"too many steps", "steps 4\ninstrument a\nend\npattern p\n  a A1 . . . A2\nend\n", 5, 14, "more than 4"},
    {"bad repeat", "steps 4\ninstrument a\nend\npattern p\n  a A1*x . . .\nend\n", 5, 8, "whole number"},
    {"short track", "steps 4\ninstrument a\nend\npattern p\n  a A1 . .\nend\n", 6, 1, "3 of 4 steps"},
    {"note on a drum", "steps 4\ninstrument k kick\nend\npattern p\n  k A1 . . .\nend\n", 5, 5,
     "'k' is a drum: write x, X or o (x:N for a hit of velocity N)"},
    {"unknown pattern", "arrange\n  0-8 verse\nend\n", 2, 7, "unknown pattern"},
    {"backwards range", "steps 4\ninstrument a\nend\npattern p\n  a A1 . . .\nend\narrange\n  8-4 p\nend\n", 8,
     3, "run forwards"},
    {"past the end", "bars 4\nsteps 4\ninstrument a\nend\npattern p\n  a A1 . . .\nend\narrange\n  2-6 p\nend\n", 9,
     5, "past the song's end"},
    {"unclosed block", "tempo 125\ninstrument a\n  gain -3\n", 2, 1,
     "instrument 'a' (opened on line 2) is not closed with 'end'"},
    // A statement inside a block is where the parser finds that the block was left open.
    {"instrument left open before a pattern", "instrument lead\n  wave saw\npattern a\n  lead A4 -*15\nend\n", 3, 1,
     "'pattern' inside instrument 'lead' (opened on line 1): is its 'end' missing?"},
    {"pattern left open before the arrangement",
     "steps 4\ninstrument a\nend\npattern p\n  a A1 . . .\narrange\n  0 p\nend\n", 6, 1, "'arrange' inside pattern 'p' (opened on line 4): is its 'end' missing?"},
    {"master left open before an instrument", "master\n  ceiling -2\ninstrument a\nend\n", 3, 1,
     "'instrument' inside the master block (opened on line 1): is its 'end' missing?"},
    {"arrangement left open before a curve", "arrange\nautomate a cutoff 0:300\n", 2, 1,
     "'automate' inside the arrange block (opened on line 1)"},
    // Misspelt words get the nearest names; names that are not near get the list or the rule.
    {"misspelt statement", "tmepo 125\n", 1, 1, "unknown statement 'tmepo'; did you mean tempo?"},
    {"unknown statement lists the statements", "volume 3\n", 1, 1,
     "unknown statement 'volume'; a line outside blocks starts with title, tempo, steps, bars, tail, section, master, "
     "instrument, pattern, arrange or automate"},
    {"misspelt parameter", "instrument a\n  cutof 300\nend\n", 2, 3, "unknown parameter 'cutof'; did you mean cutoff?"},
    {"misspelt master parameter", "master\n  cieling -2\nend\n", 2, 3,
     "unknown parameter 'cieling'; did you mean ceiling?"},
    {"misspelt kind", "instrument k kik\nend\n", 1, 14, "unknown kind 'kik'; did you mean kick?"},
    {"misspelt wave", "instrument a\n  wave sinus\nend\n", 2, 8,
     "expected one of: sine saw pulse triangle noise supersaw, found 'sinus'; did you mean sine?"},
    {"misspelt instrument", "instrument bass\nend\npattern p\n  bas A1 -*15\nend\n", 4, 3,
     "unknown instrument 'bas'; did you mean bass?"},
    {"misspelt pattern", "instrument a\nend\npattern verse\n  a A1 -*15\nend\narrange\n  0 vrese\nend\n", 7, 5,
     "unknown pattern 'vrese'; did you mean verse?"},
    {"pattern used before it is written", "arrange\n  0 verse\nend\npattern verse\nend\n", 2, 5,
     "unknown pattern 'verse' (a pattern is defined above the arrangement that plays it)"},
    {"misspelt curve", "instrument a\nend\nautomate a cutof 0:300\n", 3, 12,
     "can automate cutoff, volume, resonance or reverb, found 'cutof'; did you mean cutoff?"},
    {"misspelt instrument of a curve", "instrument lead\nend\nautomate laed cutoff 0:300\n", 3, 10,
     "unknown instrument 'laed'; did you mean lead?"},
    // Velocity is written after a hit as after a note; X and o are velocities themselves.
    {"velocity on an accent", "steps 4\ninstrument k kick\nend\npattern p\n  k x:5 X:5 . .\nend\n", 5, 9,
     "'X' has its own velocity: write x:N for a hit of velocity N"},
    {"velocity that is not a digit", "steps 4\ninstrument k kick\nend\npattern p\n  k x:0 . . .\nend\n", 5, 5,
     "velocity after ':' must be a digit 1..9"},
    {"title without words", "title\n", 1, 1, "write: title WORDS"},
    {"stray end", "end\n", 1, 1, "without an open block"},
    {"backwards automation", "instrument a\nend\nautomate a cutoff 0:200 8:900 4:300\n", 3, 31, "forwards"},
    // Counts are bounded by what a 154-second song needs.
    {"bars past the longest song", "bars 65536\n", 1, 6, "bar 65536 is past the longest song (1026 bars"},
    {"song longer than the show", "bars 81\n", 1, 6, "81 bars last 155.5 s at this tempo; a song lasts at most 154 s"},
    // Bars and tail together fit in the show; the message points at the value that does not fit.
    {"tail past the show", "bars 80\ntail 1.5\n", 2, 6,
     "80 bars last 153.6 s and the 1.5 s tail after them ends the song at 155.1 s; a song lasts at most 154 s, its tail "
     "included"},
    {"tail written before the bars", "tail 1.5\nbars 80\n", 1, 6, "the 1.5 s tail after them ends the song at 155.1 s"},
    {"default tail past the show", "tempo 400 1/4\nbars 1026\n", 2, 6,
     "1026 bars last 153.9 s and the 0.3 s tail after them ends the song at 154.2 s"},
    {"tail past the show after an arrangement",
     "steps 4\ninstrument a\nend\npattern p\n  a A1 . . .\nend\narrange\n  0-80 p\nend\ntail 0.5\n", 10, 6,
     "80 bars last 153.6 s and the 0.5 s tail after them ends the song at 154.1 s"},
    {"fast song longer than the show", "tempo 400 1/4\nbars 1027\n", 2, 6, "bar 1027 is past the longest song"},
    {"arrangement past the longest song",
     "steps 4\ninstrument a\nend\npattern p\n  a A1 . . .\nend\narrange\n  0-65536 p\nend\n", 8, 5,
     "bar 65536 is past the longest song"},
    {"arrangement longer than the show",
     "steps 4\ninstrument a\nend\npattern p\n  a A1 . . .\nend\narrange\n  0-100 p\nend\n", 8, 5,
     "100 bars last 192.0 s at this tempo"},
    {"default tail past the show after an arrangement",
     "tempo 400 1/4\nsteps 1\ninstrument a\nend\npattern p\n  a A1\nend\narrange\n  0-1026 p\nend\n", 9, 5,
     "1026 bars last 153.9 s and the 0.3 s tail"},
    {"pattern longer than the longest song", "steps 4\npattern p 8000\nend\n", 2, 11, "a pattern lasts at most 1026 bars"},
    {"repeat past the pattern", "steps 4\ninstrument a\nend\npattern p\n  a A1*2000000000\nend\n", 5, 5, "more than 4 steps"},
    {"chord of 17 notes",
     "steps 1\ninstrument a\nend\npattern p\n  a C4+D4+E4+F4+G4+A4+B4+C5+D5+E5+F5+G5+A5+B5+C6+D6+E6\nend\n", 5, 5,
     "a chord has at most 16 notes"},
    {"sections going backwards", "section 8 Later\nsection 4 Earlier\n", 2, 9, "sections must go forwards"},
    {"tail that is not a number", "tail nan\n", 1, 6, "expected a number"},
    {"automation to infinity", "instrument a\nend\nautomate a volume 0:inf\n", 3, 21, "expected a number"},
    // from_chars reads "nan" as a number; no range holds it.
    {"setting that is not a number", "instrument a\n  cutoff nan\nend\n", 2, 10, "value nan outside 20 .. 20000"},
    {"master setting that is not a number", "master\n  ceiling nan\nend\n", 2, 11, "value nan outside -20 .. 0"},
};

class MalformedSong : public ::testing::TestWithParam<BadSong> {};

// A single parse per test case, so FAIL can end the test outright.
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

// Characters other than letters and digits become '_', so "note on a drum" is named
// note_on_a_drum. The names in badSongs must stay distinct after this change.
INSTANTIATE_TEST_SUITE_P(Cases, MalformedSong, ::testing::ValuesIn(badSongs),
                         [](const ::testing::TestParamInfo<BadSong>& p) {
                             std::string name = p.param.name;
                             for (char& c : name) c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             return name;
                         });

// A curve stands in for an instrument setting while it runs, so each point is refused exactly as that
// setting would refuse the value, at the value's line and column.
TEST(SongParser, AutomationPointsHaveTheRangeOfTheSettingTheyReplace) {
    const struct {
        const char* target;
        const char* setting;
        const char* point;
        const char* message;
    } cases[] = {
        {"volume", "gain", "1e300", "value 1e+300 outside -80 .. 24"},
        {"volume", "gain", "-81", "value -81 outside -80 .. 24"},
        {"reverb", "reverb", "1e30", "value 1e+30 outside 0 .. 1"},
        {"resonance", "resonance", "-0.5", "value -0.5 outside 0 .. 1"},
        {"cutoff", "cutoff", "19", "value 19 outside 20 .. 20000"},
        {"cutoff", "cutoff", "20001", "value 20001 outside 20 .. 20000"},
    };
    // Returns the error text when parsing is refused. It returns an empty string when parsing
    // succeeds, so the EXPECT_EQ on the message fails as well.
    auto refusal = [](const std::string& text, int line, int column) {
        try {
            parseSong(text);
            ADD_FAILURE() << "parsed without error";
        } catch (const SongError& e) {
            EXPECT_EQ(e.line, line);
            EXPECT_EQ(e.column, column);
            return std::string(e.what());
        }
        return std::string();
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.target) + " " + c.point);
        // The point's value starts after "automate a " (11 characters), the target, a space and
        // "2.5:" (4 characters). That puts it at column target length + 17; for volume, that is
        // column 23.
        const std::string curve = std::string("instrument a\nend\nautomate a ") + c.target + " 2.5:" + c.point + "\n";
        const std::string message = refusal(curve, 3, int(std::string(c.target).size()) + 17);
        EXPECT_EQ(message, c.message);
        // In "  gain 1e300" the value starts at setting length + 4, which is column 8 for gain.
        // The curve and the setting must produce the very same message.
        EXPECT_EQ(message, refusal(std::string("instrument a\n  ") + c.setting + " " + c.point + "\nend\n", 2,
                                   int(std::string(c.setting).size()) + 4));
    }
    // The edges of each range are values the setting takes.
    EXPECT_NO_THROW(parseSong("instrument a\nend\nautomate a volume 0:-80 1:24\nautomate a cutoff 0:20 1:20000\n"
                              "automate a reverb 0:0 1:1\nautomate a resonance 0:0 1:1\n"));
}

// Songs that ask for more than a 154-second song can hold, built in code because they are long.
TEST(SongParser, SizesPastTheLongestSongAreRefusedWithTheirLine) {
    // Concatenates text the given number of times; zero or fewer gives an empty string.
    auto repeat = [](const std::string& text, int times) {
        std::string out;
        for (int i = 0; i < times; ++i) out += text;
        return out;
    };
    std::string instruments;
    for (int i = 0; i <= maxInstruments; ++i) instruments += "instrument i" + std::to_string(i) + "\nend\n";
    std::string patterns = "steps 1\n";
    for (int i = 0; i <= maxPatterns; ++i) patterns += "pattern p" + std::to_string(i) + "\nend\n";
    // 16 notes in each of 16 steps: 256 a bar, 20480 over the show's 80 bars.
    const std::string chords = "instrument a\nend\npattern p\n" + repeat("  a C4+D4+E4+F4+G4+A4+B4+C5+D5+E5+F5+G5+A5+B5+C6+D6\n", 16) +
                               "end\narrange\n  0-40 p\n  40-80 p\nend\n";
    const std::string plays = "steps 1\ninstrument a\nend\npattern p\n  a .\nend\narrange\n  0-1026" + repeat(" p", 65) + "\nend\n";
    struct Case {
        const char* name;
        std::string text;
        int line;
        std::string message;
    } cases[] = {
        {"65 instruments", instruments, 2 * maxInstruments + 1, "a song has at most 64 instruments"},
        {"257 patterns", patterns, 2 * maxPatterns + 2, "a song has at most 256 patterns"},
        {"20480 notes", chords, 23, "the arrangement starts more than 15400 notes by here"},
        {"65 patterns in every bar", plays, 8, "the arrangement plays more than 65664 pattern bars"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            parseSong(c.text);
            ADD_FAILURE() << "parsed without error";
        } catch (const SongError& e) {
            EXPECT_EQ(e.line, c.line);
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
    // The longest song at the fastest tempo, its tail ending on the show's end, is a song.
    EXPECT_NO_THROW(parseSong("tempo 400 1/4\nbars 1026\ntail 0.1\n"));
    // 80 bars take 153.6 s. With the default 0.3 s tail the song ends at 153.9 s, and a 0.4 s tail
    // lands exactly on 154 s, which is still allowed.
    EXPECT_NO_THROW(parseSong("bars 80\n"));
    EXPECT_NO_THROW(parseSong("bars 80\ntail 0.4\n"));
}

TEST(SongParser, OnlyRegularFilesOfAtMostFourMiBAreRead) {
    // The process id keeps the directory apart from other test runs sharing the temp dir.
    const std::string dir = ::testing::TempDir() + "song-files-" + std::to_string(::getpid());
    std::filesystem::create_directories(dir + "/folder.song");
    // create_symlink throws if the path already exists, so any leftover link is removed first.
    std::filesystem::remove(dir + "/zero.song");
    // A link to /dev/zero points at a device that never ends, which only the regular-file check
    // stops.
    std::filesystem::create_symlink("/dev/zero", dir + "/zero.song");
    // The file is one byte over 4 MiB (4194304 bytes), just past the limit.
    std::ofstream(dir + "/big.song") << std::string((4u << 20) + 1, '#');
    const std::pair<std::string, std::string> cases[] = {
        {dir + "/folder.song", dir + "/folder.song is a directory"},
        {dir + "/zero.song", dir + "/zero.song is not a regular file"},
        {dir + "/big.song", dir + "/big.song is larger than 4194304 bytes, the most a song can be"},
    };
    for (const auto& [path, message] : cases) {
        SCOPED_TRACE(path);
        try {
            loadSong(path);
            ADD_FAILURE() << "read";
        } catch (const SongError& e) {
            EXPECT_EQ(e.line, 0);
            EXPECT_EQ(std::string(e.what()), message);
        }
    }
    // Reached unless something throws a non-SongError exception, since the failures above are
    // recorded with ADD_FAILURE.
    std::filesystem::remove_all(dir);
}

TEST(SongParser, FileErrorsNameThePath) {
    try {
        // The path's directory does not exist, so the read fails before any parsing, and the
        // message must name the path.
        loadSong("/nonexistent/x.song");
        FAIL();
    } catch (const SongError& e) {
        EXPECT_EQ(e.line, 0);
        EXPECT_NE(std::string(e.what()).find("/nonexistent/x.song"), std::string::npos);
    }
}

TEST(Presets, EveryKindApplies) {
    // Every name presetNames lists must be accepted by applyPreset on a default Instrument.
    for (const std::string& kind : presetNames()) {
        SCOPED_TRACE(kind);
        Instrument inst;
        EXPECT_TRUE(applyPreset(inst, kind)) << kind;
    }
}

}  // namespace
