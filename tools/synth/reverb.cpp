/*
 * Adds a stereo reverb of a mono signal onto a stereo bus. The input is delayed, high-passed and
 * scaled, then fed to two Channels that differ only in delay-line lengths. Each Channel sums eight
 * damped comb filters and passes the sum through four allpass stages in series. The two outputs
 * are crossfed by the width setting before they are added to the bus.
 */
#include <algorithm>
#include <array>
#include <cmath>

#include "effects.h"

namespace synth {

namespace {

// Delay lengths in samples at 44.1 kHz, mutually prime-ish so their echoes do not line up; the right
// channel's are a little longer, which decorrelates the two sides.
constexpr std::array<int, 8> combLengths = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
constexpr std::array<int, 4> allpassLengths = {556, 441, 341, 225};
// Extra samples on every right-channel delay line, so the two sides' echoes fall at different
// times.
constexpr int stereoSpread = 23;
constexpr double inputGain = 0.015;
constexpr double allpassFeedback = 0.5;
constexpr double predelaySeconds = 0.018;
constexpr double inputHighpassHz = 180;  // keeps kick and bass out of the tail

// Feedback delay line whose feedback passes through a one-pole low-pass (store), so treble dies
// away faster than bass; a higher damp keeps more of the previous store and so cuts more treble.
struct Comb {
    std::vector<float> line;
    size_t pos = 0;
    double store = 0;

    double process(double x, double feedback, double damp) {
        double y = line[pos];
        store = y * (1.0 - damp) + store * damp;
        line[pos] = float(x + store * feedback);
        if (++pos == line.size()) pos = 0;
        return y;
    }
};

// Spreads the comb echoes in time: the delayed sample minus the input goes out, and the input plus
// half the delayed sample goes back into the line.
struct Allpass {
    std::vector<float> line;
    size_t pos = 0;

    double process(double x) {
        double buffered = line[pos];
        line[pos] = float(x + buffered * allpassFeedback);
        if (++pos == line.size()) pos = 0;
        return buffered - x;
    }
};

// One side of the reverb: the comb outputs add up, then each allpass in turn processes the running
// sum.
struct Channel {
    std::array<Comb, 8> combs;
    std::array<Allpass, 4> allpasses;

    explicit Channel(int spread) {
        // spread lengthens every line of this side by the same number of samples.
        for (size_t i = 0; i < combs.size(); ++i) combs[i].line.assign(combLengths[i] + spread, 0.0f);
        for (size_t i = 0; i < allpasses.size(); ++i) allpasses[i].line.assign(allpassLengths[i] + spread, 0.0f);
    }

    double process(double x, double feedback, double damp) {
        double sum = 0;
        for (Comb& c : combs) sum += c.process(x, feedback, damp);
        for (Allpass& a : allpasses) sum = a.process(sum);
        return sum;
    }
};

}  // namespace

void reverb(const std::vector<float>& in, const ReverbSettings& settings, StereoBus& out) {
    Channel left(0), right(stereoSpread);
    // Feedback runs from 0.7 to 0.98 as size goes from 0 to 1, staying below 1 so the combs decay.
    const double feedback = 0.7 + 0.28 * std::clamp(settings.size, 0.0, 1.0);
    const double damp = 0.4 * std::clamp(settings.damp, 0.0, 1.0);
    const double wet = 3.0 * settings.gain;
    // Width 1 gives wet1 = wet and wet2 = 0, so each side hears only its own channel; width 0
    // gives both wet / 2, the same mix on both sides.
    const double wet1 = wet * (settings.width * 0.5 + 0.5), wet2 = wet * (1.0 - settings.width) * 0.5;
    // 0.018 s at 44100 Hz truncates to 793 samples; the first 793 outputs are fed zero input.
    const size_t predelay = size_t(predelaySeconds * sampleRate);
    const double hpCoef = std::exp(-2.0 * 3.14159265358979 * inputHighpassHz / sampleRate);
    double hpState = 0;
    // Only adds into out and never clears it, so the reverb sums with what the bus already holds;
    // stops at the shorter of the two buffers.
    const size_t count = std::min(in.size(), out.size());
    for (size_t n = 0; n < count; ++n) {
        double x = n >= predelay ? in[n - predelay] : 0.0;
        hpState = x + hpCoef * (hpState - x);  // one-pole low-pass; x minus it is the high-pass
        double input = (x - hpState) * inputGain;
        double l = left.process(input, feedback, damp);
        double r = right.process(input, feedback, damp);
        out.left[n] += float(l * wet1 + r * wet2);
        out.right[n] += float(r * wet1 + l * wet2);
    }
}

}  // namespace synth
