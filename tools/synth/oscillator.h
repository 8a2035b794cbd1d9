// Band-limited oscillators. Discontinuities are smoothed with polynomial corrections (PolyBLEP for
// steps, PolyBLAMP for corners), so high notes do not fold back as an aliasing whistle.
#pragma once
#include <array>
#include <cstdint>

#include "rng.h"

namespace synth {

enum class Wave : uint8_t { sine, saw, pulse, triangle, noise, supersaw };

// One oscillator; output in [-1, 1] (up to a little overshoot at band-limited edges).
struct Oscillator {
    double phase = 0;  // cycles, in [0, 1)

    // `inc` is frequency / sample rate (0 < inc < 0.5); `width` the pulse's high fraction (0.05..0.95).
    double next(Wave wave, double inc, double width, Rng& rng);
};

// Seven saws spread around the note: the classic detuned "supersaw". Odd saws go left, even saws
// right and the centre saw both, so one voice is already wide.
struct Supersaw {
    std::array<double, 7> phase{};

    void randomizePhases(Rng& rng);
    // `detune` 0..1 scales the spread (1 is about +-0.9 semitones at the edges).
    void next(double inc, double detune, double& left, double& right);
};

// Corrections that the oscillators add at their edges; exposed for tests.
double polyBlep(double t, double dt);
double polyBlamp(double t, double dt);

}  // namespace synth
