// The master effects: a tempo-synced ping-pong delay, a reverb and a look-ahead true-peak limiter.
// Each works on whole buffers, in place or into the given outputs.
#pragma once
#include <cstdint>
#include <vector>

#include "voice.h"

namespace synth {

struct DelaySettings {
    double samples = 15876;  // delay time
    double feedback = 0.4;   // 0..0.95
    double tone = 3000;      // Hz, low-pass in the loop: each echo darker than the last
};

// Mono in; echoes alternate left and right. Adds into `out`.
void pingPongDelay(const std::vector<float>& in, const DelaySettings& settings, StereoBus& out);

struct ReverbSettings {
    double size = 0.8;   // 0..1
    double damp = 0.4;   // 0..1
    double width = 1;    // 0..1
    double gain = 1;
};

// A Freeverb-style network (parallel damped combs, then series all-passes per channel). Mono in,
// adds the wet stereo signal into `out`.
void reverb(const std::vector<float>& in, const ReverbSettings& settings, StereoBus& out);

// Brings the true peak (interSamplePeaks, 4x oversampled) under `ceiling` (linear) with a look-ahead
// of ~1.5 ms and a smooth release, so loud hits are turned down without distortion and the peaks
// between samples, which a decoder or a converter reconstructs, stay under it too. The output is
// delayed by nothing: the look-ahead is compensated.
void limit(StereoBus& bus, double ceiling, double releaseSeconds = 0.12);

}  // namespace synth
