#include <gtest/gtest.h>

#include "oscillator.h"
#include "signal_helpers.h"

using namespace synth;
using synthtest::db;
using synthtest::toneAmplitude;

namespace {

std::vector<double> oscillate(Wave wave, double hz, size_t n) {
    Oscillator osc;
    Rng rng(1);
    std::vector<double> out(n);
    for (double& s : out) s = osc.next(wave, hz / 44100.0, 0.5, rng);
    return out;
}

// At 3 kHz every harmonic above Nyquist folds back to 44.1 kHz - k * 3 kHz, which lands between
// the true harmonics (2.1, 5.1, 8.1, 11.1 kHz). A naive waveform has them about -21 dB (saw, square)
// or -42 dB (triangle) below its fundamental.
struct AliasCase {
    Wave wave;
    double maxAliasDb;
    double fundamental;  // amplitude of the first harmonic of the ideal waveform
};

class AliasTest : public ::testing::TestWithParam<AliasCase> {};

TEST_P(AliasTest, FoldedHarmonicsStayFarBelowTheFundamental) {
    const AliasCase c = GetParam();
    std::vector<double> x = oscillate(c.wave, 3000, 44100);
    double f1 = toneAmplitude(x, 3000, 44100);
    EXPECT_NEAR(f1, c.fundamental, 0.02 * c.fundamental);
    for (double alias : {2100.0, 5100.0, 8100.0, 11100.0}) {
        SCOPED_TRACE(alias);
        EXPECT_LT(db(toneAmplitude(x, alias, 44100) / f1), c.maxAliasDb) << "at " << alias << " Hz";
    }
}

INSTANTIATE_TEST_SUITE_P(Waves, AliasTest,
                         ::testing::Values(AliasCase{Wave::saw, -40, 2 / std::numbers::pi},
                                           AliasCase{Wave::pulse, -40, 4 / std::numbers::pi},
                                           AliasCase{Wave::triangle, -60, 8 / (std::numbers::pi * std::numbers::pi)}));

TEST(Oscillator, SineHasUnitAmplitudeAndTheRequestedFrequency) {
    std::vector<double> x = oscillate(Wave::sine, 1000, 44100);
    EXPECT_NEAR(toneAmplitude(x, 1000, 44100), 1.0, 1e-3);
    EXPECT_LT(toneAmplitude(x, 1010, 44100), 1e-3);
    EXPECT_DOUBLE_EQ(x[0], 0.0);
}

TEST(Oscillator, EdgeCorrectionsVanishAwayFromTheEdges) {
    const double dt = 0.01;
    for (double t : {0.02, 0.5, 0.98}) {
        SCOPED_TRACE(t);
        EXPECT_EQ(polyBlep(t, dt), 0.0);
        EXPECT_EQ(polyBlamp(t, dt), 0.0);
    }
    // The step residual is antisymmetric around the edge and meets zero at both ends.
    EXPECT_NEAR(polyBlep(0.0, dt), -1.0, 1e-12);
    EXPECT_NEAR(polyBlep(1.0 - 1e-12, dt), 1.0, 1e-9);
    EXPECT_NEAR(polyBlep(0.5 * dt, dt), -polyBlep(1.0 - 0.5 * dt, dt), 1e-12);
}

TEST(Oscillator, SupersawIsWideButCentred) {
    Supersaw saws;
    Rng rng(7);
    saws.randomizePhases(rng);
    double sumL = 0, sumR = 0, diff = 0;
    for (int i = 0; i < 44100; ++i) {
        double l, r;
        saws.next(220.0 / 44100.0, 0.5, l, r);
        sumL += l * l, sumR += r * r, diff += (l - r) * (l - r);
    }
    EXPECT_NEAR(sumL / sumR, 1.0, 0.1);   // balanced between the sides
    EXPECT_GT(diff / (sumL + sumR), 0.1); // and not mono
}

}  // namespace
