#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <sstream>

#include "effects.h"
#include "encode.h"
#include "figures.h"
#include "loudness.h"
#include "params.h"
#include "render.h"
#include "rng.h"
#include "signal_helpers.h"
#include "song_parser.h"

using namespace synth;

namespace {

// Two bars with every kind of sound and both effects: enough to catch any hidden state.
const char* const excerpt = R"(
tempo 125 4/4
bars 2
tail 0.3
instrument pad synth
  wave supersaw detune 0.4 attack 0.2 release 0.5 cutoff 900 fenv 1 lforate 0.5 lfocutoff 0.3
  reverb 0.6 delay 0.3 duck 0.5 noise 0.05
end
instrument kick kick
  sidechain 1
end
instrument hat hat
  swing 0.1
end
instrument clap clap
end
pattern a 32
  pad A3+C4+E4 - - - - - - - - - - - - - - - F3+A3+C4 - - - - - - - - - - - - - - -
  kick x . . . x . . . x . . . x . . . x . . . x . . . x . . . x . . .
  hat . . x . . . x o . . x . . . x . . . x . . . x . . . x . . . X o
  clap . . . . x . . . . . . . x . . . . . . . x . . . . . . . x . . .
end
arrange
  0-2 a
end
automate pad cutoff 0:400 2:3000
automate pad volume 0:-20 1:-8
)";

TEST(Render, TheSameSongGivesTheSameSamples) {
    Rendered a = renderSong(parseSong(excerpt));
    Rendered b = renderSong(parseSong(excerpt));
    ASSERT_EQ(a.audio.size(), b.audio.size());
    EXPECT_EQ(std::memcmp(a.audio.left.data(), b.audio.left.data(), a.audio.size() * sizeof(float)), 0);
    EXPECT_EQ(std::memcmp(a.audio.right.data(), b.audio.right.data(), a.audio.size() * sizeof(float)), 0);
    EXPECT_GT(samplePeakDb(a.audio), -20.0);  // and it is not silence
}

TEST(Render, MasterMeetsCeilingAndEndsInSilence) {
    Song song = parseSong(excerpt);
    Rendered r = renderSong(song);
    EXPECT_EQ(r.audio.size(), size_t(2 * 84672 + 0.3 * 44100));
    EXPECT_LE(samplePeakDb(r.audio), song.master.ceiling + 1e-3);
    EXPECT_LE(truePeakDb(r.audio), song.master.ceiling + 1e-3);
    EXPECT_EQ(r.audio.left.back(), 0.0f);
    EXPECT_EQ(r.audio.left.front(), 0.0f);
}

// A note's first and last samples must join the silence around it without a step: the steps at its
// edges are no larger than a small bound above the steps its steady tone makes anyway.
struct EdgeCase {
    const char* name;
    const char* kind;
    const char* params;
    double pitch;
};

const EdgeCase edgeCases[] = {
    {"sine_instant", "synth", "wave sine attack 0 release 0 sustain 1", 57},
    {"saw_instant", "synth", "wave saw attack 0 release 0 sustain 1 cutoff 20000", 45},
    {"pulse_filtered", "synth", "wave pulse width 0.2 attack 0 release 0.01 cutoff 3000 fenv 2 fdecay 0.1", 52},
    {"supersaw_pad", "synth", "wave supersaw attack 0.3 release 0.6", 69},
    {"pitch_drop", "synth", "wave triangle attack 0 release 0 pitchenv 24 pitchdecay 0.02", 60},
    {"kick", "kick", "", 0},
    {"clap", "clap", "", 0},
    {"openhat", "openhat", "", 0},
};

class NoteEdges : public ::testing::TestWithParam<EdgeCase> {};

TEST_P(NoteEdges, NoClickAtStartOrEnd) {
    const EdgeCase& c = GetParam();
    Instrument inst;
    ASSERT_TRUE(applyPreset(inst, c.kind));
    std::string params = c.params;
    for (size_t pos = 0; pos < params.size();) {
        size_t a = params.find(' ', pos), b = params.find(' ', a + 1);
        if (b == std::string::npos) b = params.size();
        ASSERT_EQ(setInstrumentParam(inst, params.substr(pos, a - pos), params.substr(a + 1, b - a - 1)), "");
        pos = b + 1;
    }
    const int64_t start = 1000;
    StereoBus bus(3 * 44100);
    NoteRequest note{start, 22050, c.pitch, 1.0, 3};
    const int64_t length = renderVoice(inst, note, VoiceCurves{}, bus);
    ASSERT_LT(start + length + 10, int64_t(bus.size()));
    const size_t edge = 88;  // 2 ms
    const size_t s = size_t(start), e = size_t(start + length);
    for (const std::vector<float>* ch : {&bus.left, &bus.right}) {
        double body = synthtest::maxStep(*ch, s + edge, e - edge);
        double atStart = synthtest::maxStep(*ch, s - 10, s + edge);
        double atEnd = synthtest::maxStep(*ch, e - edge, e + 10);
        EXPECT_LE(atStart, body + 0.02) << "start";
        EXPECT_LE(atEnd, 0.02) << "end";
        EXPECT_LE(std::fabs((*ch)[s]), 0.01f);
        EXPECT_EQ((*ch)[e], 0.0f);
    }
}

INSTANTIATE_TEST_SUITE_P(Voices, NoteEdges, ::testing::ValuesIn(edgeCases),
                         [](const ::testing::TestParamInfo<EdgeCase>& p) { return std::string(p.param.name); });

StereoBus sine(double hz, double amplitude, double phase, bool left, bool right, double seconds) {
    StereoBus bus(size_t(seconds * 44100));
    for (size_t i = 0; i < bus.size(); ++i) {
        float v = float(amplitude * std::sin(2.0 * std::numbers::pi * hz * double(i) / 44100.0 + phase));
        bus.left[i] = left ? v : 0.0f;
        bus.right[i] = right ? v : 0.0f;
    }
    return bus;
}

// Reference points of the loudness standard: a full-scale 997 Hz sine in one channel reads -3.01
// LUFS, in both 0 LUFS; silence inside the measured range is gated out.
TEST(Loudness, StandardSineReadings) {
    EXPECT_NEAR(integratedLoudness(sine(997, 1.0, 0, true, false, 5)), -3.01, 0.05);
    EXPECT_NEAR(integratedLoudness(sine(997, 1.0, 0, true, true, 5)), 0.0, 0.05);
    EXPECT_NEAR(integratedLoudness(sine(997, 0.1, 0, true, true, 5)), -20.0, 0.05);
    StereoBus half = sine(997, 0.1, 0, true, true, 10);
    for (size_t i = half.size() / 2; i < half.size(); ++i) half.left[i] = half.right[i] = 0;
    // Ungated, half silence would read -23; only the blocks straddling the cut pull it down a little.
    EXPECT_NEAR(integratedLoudness(half), -20.0, 0.2);
    EXPECT_NEAR(integratedLoudness(half, 0, half.size() / 2), -20.0, 0.05);
}

// A quarter-rate sine sampled 45 degrees off its peaks: every sample is at 0.707, the wave at 1.
TEST(Loudness, TruePeakFindsThePeakBetweenSamples) {
    StereoBus bus = sine(11025, 1.0, std::numbers::pi / 4, true, true, 1);
    EXPECT_NEAR(samplePeakDb(bus), -3.01, 0.01);
    EXPECT_NEAR(truePeakDb(bus), 0.0, 0.2);
}

TEST(Limiter, HoldsTheCeilingAndLeavesQuietPartsAlone) {
    StereoBus bus = sine(200, 0.3, 0, true, true, 2);
    for (size_t i = 44100; i < 44100 + 4410; ++i) bus.left[i] *= 6.0f;  // a loud burst in the middle
    limit(bus, 0.5);
    EXPECT_LE(samplePeakDb(bus), synthtest::db(0.5) + 1e-4);
    EXPECT_LE(truePeakDb(bus), synthtest::db(0.5) + 1e-4);
    // Well before the burst and long after it the signal passes untouched.
    EXPECT_NEAR(bus.left[20000], 0.3 * std::sin(2.0 * std::numbers::pi * 200 * 20000 / 44100.0), 1e-6);
    EXPECT_NEAR(bus.right[88000], 0.3 * std::sin(2.0 * std::numbers::pi * 200 * 88000 / 44100.0), 1e-4);
    // A mix at its loudest from the first sample on has no quiet lead-in for the look-ahead.
    StereoBus loudStart = sine(200, 4.0, std::numbers::pi / 2, true, true, 0.1);
    limit(loudStart, 0.5);
    EXPECT_LE(samplePeakDb(loudStart), synthtest::db(0.5) + 1e-4);
    EXPECT_LE(truePeakDb(loudStart), synthtest::db(0.5) + 1e-4);
}

// The ceiling holds for the signal between the samples, which a decoder reconstructs: signals whose
// true peak lies well above their highest sample are held under it, and turned down no further than
// that takes.
TEST(Limiter, HoldsTheTruePeakOfLoudSignals) {
    Rng rng(7);
    StereoBus noise(44100), square(44100);
    for (size_t i = 0; i < noise.size(); ++i) {
        noise.left[i] = float(4.0 * rng.bipolar());
        noise.right[i] = float(4.0 * rng.bipolar());
        square.left[i] = square.right[i] = (i / 20) % 2 ? 3.0f : -3.0f;  // 1102.5 Hz, ringing when reconstructed
    }
    const struct {
        const char* name;
        StereoBus signal;
    } cases[] = {
        {"quarter-rate sine between its peaks", sine(11025, 2.0, std::numbers::pi / 4, true, true, 1)},
        {"noise at four times full scale", noise},
        {"square wave at three times full scale", square},
    };
    const double ceilingDb = -6.0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StereoBus bus = c.signal;
        EXPECT_GT(truePeakDb(bus), samplePeakDb(bus) + 0.05);  // the case is one the samples alone miss
        limit(bus, dbToGain(ceilingDb));
        EXPECT_LE(truePeakDb(bus), ceilingDb + 1e-4);
        EXPECT_GT(truePeakDb(bus), ceilingDb - 0.1);
    }
}

// The master lands on its loudness target within the tolerance, after the limiter, with the true peak
// under the ceiling: at the default ceiling, at one low enough to squash the mix, and with a target
// louder than the mix and one quieter.
TEST(Master, LandsOnTheTargetWithTheTruePeakUnderTheCeiling) {
    const struct {
        double target, ceiling;
    } cases[] = {{-14, -1.5}, {-14, -6}, {-10, -1}, {-20, -3}};
    for (const auto& c : cases) {
        SCOPED_TRACE("target " + std::to_string(c.target) + " ceiling " + std::to_string(c.ceiling));
        const std::string master =
            "master\n  target " + std::to_string(c.target) + " ceiling " + std::to_string(c.ceiling) + "\nend\n";
        const Rendered r = renderSong(parseSong(excerpt + master));
        EXPECT_LE(truePeakDb(r.audio), c.ceiling + 1e-3);
        EXPECT_NEAR(integratedLoudness(r.audio), c.target, loudnessTolerance);
        EXPECT_DOUBLE_EQ(r.loudnessLufs, integratedLoudness(r.audio));
    }
}

// A section with nothing in it reads "silent" in every column, not a number standing for silence
// (its true peak is the faint ringing of the next section's first note, far under what a file keeps).
TEST(Figures, SilentSectionsReadSilent) {
    const Song song = parseSong("bars 2\ntail 0\nsection 0 Quiet\nsection 1 Loud\ninstrument a\nend\n"
                                "pattern p\n  a A4 -*15\nend\narrange\n  1 p\nend\n");
    const Rendered r = renderSong(song);
    const Figures f = measure(song, r.audio, 0);
    ASSERT_EQ(f.sections.size(), 2u);
    EXPECT_EQ(f.sections[0].lufs, silentLevel);
    EXPECT_EQ(f.sections[0].samplePeakDb, silentLevel);
    EXPECT_LT(f.sections[0].truePeakDb, -100);
    EXPECT_GT(f.sections[1].lufs, -20);
    std::ostringstream printed;
    printFigures(printed, f);
    const std::string text = printed.str();
    EXPECT_NE(text.find("  Quiet          0-1      silent     silent     silent\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("-200"), std::string::npos) << text;
}

// A mix is finite and under full scale, but the encoders must not turn anything else into undefined
// integer conversions: NaN is encoded as silence, anything past full scale as full scale.
TEST(Encoders, NonFiniteAndOverloadedSamplesEncodeAsTheirSafeEquals) {
    const float inf = std::numeric_limits<float>::infinity();
    const struct {
        float sample, encodedAs;
    } cases[] = {
        {std::numeric_limits<float>::quiet_NaN(), 0.0f}, {inf, 1.0f}, {-inf, -1.0f}, {1e30f, 1.0f}, {-3.0f, -1.0f},
    };
    const size_t run = 2000;
    StereoBus hostile(run * std::size(cases)), safe(hostile.size());
    for (size_t c = 0; c < std::size(cases); ++c) {
        for (size_t i = c * run; i < (c + 1) * run; ++i) {
            hostile.left[i] = cases[c].sample;
            hostile.right[i] = -cases[c].sample;
            safe.left[i] = cases[c].encodedAs;
            safe.right[i] = -cases[c].encodedAs;
        }
    }
    EXPECT_EQ(encodeWav(hostile), encodeWav(safe));
    std::vector<uint8_t> hostileOgg, safeOgg;
    ASSERT_EQ(encodeOgg(hostile, hostileOgg), "");
    ASSERT_EQ(encodeOgg(safe, safeOgg), "");
    EXPECT_EQ(hostileOgg, safeOgg);
    EXPECT_GT(safeOgg.size(), 100u);
}

}  // namespace
