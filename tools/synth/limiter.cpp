#include <algorithm>
#include <cmath>
#include <deque>

#include "effects.h"

namespace synth {

namespace {
constexpr int lookahead = 64;  // samples, ~1.5 ms
}

// The gain for each sample is the minimum of the needed gains in the next `lookahead` samples,
// smoothed by a moving average of the same length: the gain is down before a peak arrives and the
// average never rises above the minimum it was taken over, so no sample exceeds the ceiling.
void limit(StereoBus& bus, double ceiling, double releaseSeconds) {
    const size_t count = bus.size();
    std::vector<float> need(count);
    const double release = 1.0 - std::exp(-1.0 / (releaseSeconds * sampleRate));
    double env = 1.0;
    for (size_t n = 0; n < count; ++n) {
        double peak = std::max(std::fabs(bus.left[n]), std::fabs(bus.right[n]));
        double g = peak > ceiling ? ceiling / peak : 1.0;
        env = std::min(g, env + (1.0 - env) * release);
        need[n] = float(env);
    }
    // Sliding minimum over [n, n + lookahead], then box average over the window ending there.
    std::deque<size_t> window;
    std::vector<float> held(count);
    for (size_t i = count + lookahead; i-- > 0;) {
        if (i < count) {
            while (!window.empty() && need[window.back()] >= need[i]) window.pop_back();
            window.push_back(i);
        }
        while (!window.empty() && window.front() > i + lookahead) window.pop_front();
        if (i < count) held[i] = window.empty() ? 1.0f : need[window.front()];
    }
    // Before the first sample the average takes the first held gain, not 1: held[0] is the least
    // gain of the first window, so a mix that is loud from its first sample is held under the
    // ceiling there too.
    const double before = count > 0 ? held[0] : 1.0;
    std::vector<double> ring(lookahead + 1, before);
    double sum = before * double(lookahead + 1);
    for (size_t n = 0; n < count; ++n) {
        size_t slot = n % ring.size();
        sum += held[n] - ring[slot];
        ring[slot] = held[n];
        double gain = std::min(1.0, sum / double(ring.size()));
        bus.left[n] = float(bus.left[n] * gain);
        bus.right[n] = float(bus.right[n] * gain);
    }
}

}  // namespace synth
