/*
 * Derives the state-variable filter's coefficients from cut-off and Q, then runs one sample per
 * process call, updating both integrator states and returning the chosen response.
 */
#include "filter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace synth {

void Svf::set(double cutoff, double q, double sampleRate) {
    // tan grows without bound near fs/2, so the clamp keeps g finite. At 1000 Hz and 44100 Hz, g
    // is about 0.0714.
    double fc = std::clamp(cutoff, 10.0, 0.45 * sampleRate);
    double g = std::tan(std::numbers::pi * fc / sampleRate);
    // Q is floored at 0.5, so the damping k never exceeds 2.
    k_ = 1.0 / std::max(q, 0.5);
    a1_ = 1.0 / (1.0 + g * (g + k_));
    a2_ = g * a1_;
    a3_ = g * a2_;
}

double Svf::process(double x, FilterMode mode) {
    double v3 = x - ic2_;
    double v1 = a1_ * ic1_ + a2_ * v3;
    double v2 = ic2_ + a2_ * ic1_ + a3_ * v3;
    ic1_ = 2.0 * v1 - ic1_;
    ic2_ = 2.0 * v2 - ic2_;
    switch (mode) {
    case FilterMode::lowpass: return v2;
    case FilterMode::bandpass: return k_ * v1;  // unity gain at the centre
    case FilterMode::highpass: return x - k_ * v1 - v2;
    case FilterMode::off: return x;
    }
    return x;
}

double resonanceToQ(double resonance) {
    // 0 gives 0.707, 0.5 about 3.54, and 1 about 17.7.
    return 0.70710678 * std::pow(25.0, std::clamp(resonance, 0.0, 1.0));
}

}  // namespace synth
