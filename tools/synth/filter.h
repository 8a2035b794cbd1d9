// Resonant state-variable filter in the trapezoidal (zero-delay feedback) form: the cut-off is exact
// after pre-warping, it stays stable under fast modulation, and one pass gives all three responses.
#pragma once
#include <cstdint>

namespace synth {

enum class FilterMode : uint8_t { lowpass, bandpass, highpass, off };

class Svf {
public:
    // `cutoff` in Hz (clamped to 10 Hz .. 0.45 fs), `q` >= 0.5; 0.7071 is maximally flat.
    void set(double cutoff, double q, double sampleRate);
    double process(double x, FilterMode mode);
    void reset() { ic1_ = ic2_ = 0; }

private:
    double a1_ = 1, a2_ = 0, a3_ = 0, k_ = 1.4142;
    double ic1_ = 0, ic2_ = 0;
};

// The instruments' resonance knob, 0..1, as a filter Q from 0.7071 (flat) up to about 18.
double resonanceToQ(double resonance);

}  // namespace synth
