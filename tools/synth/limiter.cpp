#include <algorithm>
#include <cmath>
#include <deque>

#include "effects.h"
#include "loudness.h"

namespace synth {

namespace {

constexpr size_t lookahead = 64;  // samples, ~1.5 ms
// The interpolator reads 8 samples on either side of an interval, so the gain is held at its least
// over that reach around each peak: the points between samples are scaled like their neighbours.
constexpr size_t reach = 8;
// A pass leaves a peak a hair over the ceiling only where the gain still moves within the
// interpolator's reach; the next pass takes it down. Real mixes need one pass, rarely two.
constexpr int maxPasses = 4;

// The gain each sample interval needs to keep its true peak under the ceiling, with the release: the
// gain comes back up exponentially after a peak and never more than the next peak allows.
std::vector<float> neededGain(const std::vector<float>& peaks, double ceiling, double releaseSeconds) {
    const double release = 1.0 - std::exp(-1.0 / (releaseSeconds * sampleRate));
    std::vector<float> need(peaks.size());
    double env = 1.0;
    for (size_t n = 0; n < peaks.size(); ++n) {
        const double g = peaks[n] > ceiling ? ceiling / peaks[n] : 1.0;
        env = std::min(g, env + (1.0 - env) * release);
        need[n] = float(env);
    }
    return need;
}

// held[i]: the least need over [i - reach, i + lookahead + reach]; before the first sample, over
// the first window.
std::vector<float> heldGain(const std::vector<float>& need) {
    const size_t count = need.size(), span = lookahead + 2 * reach;
    std::deque<size_t> window;
    std::vector<float> least(count);  // least need over [i, i + span]
    for (size_t i = count; i-- > 0;) {
        while (!window.empty() && need[window.back()] >= need[i]) window.pop_back();
        window.push_back(i);
        while (window.front() > i + span) window.pop_front();
        least[i] = need[window.front()];
    }
    std::vector<float> held(count);
    for (size_t i = 0; i < count; ++i) held[i] = least[i >= reach ? i - reach : 0];
    return held;
}

// Applies the box average of `held` over the lookahead + 1 samples ending at each sample. Each held
// value in that window covers the sample and the interpolator's reach around it, so the gain there
// is at most what the sample's own interval and its neighbours need.
void applyGain(StereoBus& bus, const std::vector<float>& held) {
    const size_t count = bus.size();
    // Before the first sample the average takes the first held gain, not 1: held[0] is the least
    // gain of the first window, so a mix that is loud from its first sample is held under the
    // ceiling there too.
    const double before = count > 0 ? held[0] : 1.0;
    std::vector<double> ring(lookahead + 1, before);
    double sum = before * double(ring.size());
    for (size_t n = 0; n < count; ++n) {
        const size_t slot = n % ring.size();
        sum += held[n] - ring[slot];
        ring[slot] = held[n];
        const double gain = std::min(1.0, sum / double(ring.size()));
        bus.left[n] = float(bus.left[n] * gain);
        bus.right[n] = float(bus.right[n] * gain);
    }
}

}  // namespace

// Each pass measures the true peaks of what it is given (the project's one measure) and turns the
// intervals over the ceiling down, aiming a hair under it so that float rounding cannot leave a peak
// on the wrong side; the next pass measures the result, so the loop ends on a measured true peak.
void limit(StereoBus& bus, double ceiling, double releaseSeconds) {
    const double aim = ceiling * (1.0 - 1e-5);  // 0.0001 dB
    for (int pass = 0;; ++pass) {
        const std::vector<float> peaks = interSamplePeaks(bus);
        if (peaks.empty() || *std::max_element(peaks.begin(), peaks.end()) <= ceiling || pass == maxPasses) return;
        applyGain(bus, heldGain(neededGain(peaks, aim, releaseSeconds)));
    }
}

}  // namespace synth
