/*
 * Checks the state-variable filter's settled gain against the analogue response at chosen
 * frequencies, and the ADSR envelope's level at set times and after an early release. gainDbAt
 * drives one second of sine through a fresh Svf and measures only its second half, so each filter
 * case compares one number in dB. The envelope tests step it one sample at a time and call release
 * at a chosen sample.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "envelope.h"
#include "filter.h"
#include "signal_helpers.h"

using namespace synth;

namespace {

// One second of sine at `probe` Hz at 44100 Hz; the first half is dropped so that the filter's
// start-up transient does not count.
double gainDbAt(FilterMode mode, double cutoff, double q, double probe) {
    Svf f;
    f.set(cutoff, q, 44100);
    std::vector<double> out(44100);
    for (size_t i = 0; i < out.size(); ++i) {
        out[i] = f.process(std::sin(2.0 * std::numbers::pi * probe * double(i) / 44100.0), mode);
    }
    std::vector<double> settled(out.begin() + 22050, out.end());
    return synthtest::db(synthtest::toneAmplitude(settled, probe, 44100));
}

// expectedDb is matched within tolerance: 12.041 dB is 20·log10(4) for Q = 4, and -40 dB is a
// second-order slope one decade from the cut-off, as with 500 and 5000 Hz.
struct FilterCase {
    FilterMode mode;
    double cutoff, q, probe, expectedDb, tolerance;
};

class FilterResponse : public ::testing::TestWithParam<FilterCase> {};

TEST_P(FilterResponse, MatchesTheAnalogueResponse) {
    const FilterCase c = GetParam();
    EXPECT_NEAR(gainDbAt(c.mode, c.cutoff, c.q, c.probe), c.expectedDb, c.tolerance);
}

// Pre-warping puts the cut-off exactly where it is asked for: -3.01 dB for the flat low- and
// high-pass, 0 dB at the centre of the band-pass, a peak of Q (in dB) with resonance.
INSTANTIATE_TEST_SUITE_P(
    AtCutoff, FilterResponse,
    ::testing::Values(FilterCase{FilterMode::lowpass, 100, 0.70710678, 100, -3.0103, 0.02},
                      FilterCase{FilterMode::lowpass, 1000, 0.70710678, 1000, -3.0103, 0.02},
                      FilterCase{FilterMode::lowpass, 12000, 0.70710678, 12000, -3.0103, 0.02},
                      FilterCase{FilterMode::highpass, 1000, 0.70710678, 1000, -3.0103, 0.02},
                      FilterCase{FilterMode::bandpass, 2000, 3.0, 2000, 0.0, 0.02},
                      FilterCase{FilterMode::lowpass, 1000, 4.0, 1000, 12.041, 0.02},
                      FilterCase{FilterMode::lowpass, 500, 0.70710678, 5000, -40.0, 1.0},
                      FilterCase{FilterMode::highpass, 5000, 0.70710678, 500, -40.0, 1.0}));

// 0 maps to Q = 1/√2, with no peak, and 1 to 25 times that; between these, a higher knob gives a
// higher Q.
TEST(Filter, ResonanceKnobSpansFlatToSharp) {
    EXPECT_NEAR(resonanceToQ(0), 0.70710678, 1e-6);
    EXPECT_NEAR(resonanceToQ(1), 0.70710678 * 25.0, 1e-6);
    EXPECT_LT(resonanceToQ(0.3), resonanceToQ(0.6));
}

// attack 0.1 s, decay 0.2 s to sustain 0.5, key released at 1.0 s, release 0.3 s.
struct EnvelopePoint {
    double seconds, level, tolerance;
};

TEST(Envelope, LevelsAtGivenTimes) {
    const double sr = 44100;
    Adsr env;
    // The four values are attack, decay and release in seconds, and sustain as a level.
    env.start({0.1, 0.2, 0.5, 0.3}, sr);
    std::vector<double> levels;
    // Runs 1.4 s and releases at sample 44100, which is 1.0 s.
    for (int i = 0; i < int(1.4 * sr); ++i) {
        if (i == int(1.0 * sr)) env.release();
        levels.push_back(env.next());
    }
    // k makes the release fall by a factor of 1000 in 0.3 s; 0.15 s in, exp(−0.15k) is about
    // 0.0316, and removing the 0.001 floor and rescaling gives about 0.0153, reaching exactly 0 at
    // 1.3 s.
    const double k = std::log(1000.0) / 0.3;
    const EnvelopePoint points[] = {
        {0.0, 0.0, 1e-12},
        {0.05, 0.5, 1e-3},                                       // halfway up the linear attack
        {0.1, 1.0, 1e-3},                                        // top
        {0.2, 0.5 + 0.5 * std::exp(-std::log(1000.0) * 0.5), 1e-3},  // halfway through the decay
        {0.3, 0.5005, 1e-3},                                     // decay time: 99.9 % of the way
        {0.9, 0.5, 1e-6},                                        // sustain
        {1.15, 0.5 * (std::exp(-k * 0.15) - 0.001) / 0.999, 1e-3},
        {1.3, 0.0, 1e-4},                                        // release time: silent
        {1.35, 0.0, 0.0},
    };
    for (const EnvelopePoint& p : points) {
        SCOPED_TRACE(p.seconds);
        EXPECT_NEAR(levels[size_t(p.seconds * sr)], p.level, p.tolerance) << "at " << p.seconds << " s";
    }
    // After 0.4 s with no key held the release is over.
    EXPECT_TRUE(env.done());
}

TEST(Envelope, ReleaseDuringAttackFallsFromWhereItWas) {
    Adsr env;
    // At 1000 samples per second a 1 s attack is a quarter done after 250 samples, so the release
    // starts from about 0.25.
    env.start({1.0, 0.2, 0.5, 0.01}, 1000);
    for (int i = 0; i < 250; ++i) env.next();
    env.release();
    double first = env.next();
    EXPECT_NEAR(first, 0.25, 0.002);
    double last = first;
    while (!env.done()) {
        double v = env.next();
        // The level may stay flat but never rises during the release.
        EXPECT_LE(v, last);
        last = v;
    }
}

}  // namespace
