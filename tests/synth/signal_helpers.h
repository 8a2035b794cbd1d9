// Small measurements shared by the synthesizer tests.
#pragma once
#include <cmath>
#include <numbers>
#include <vector>

namespace synthtest {

// Amplitude of the component at `hz` in x (Hann window, so nearby components barely leak in).
inline double toneAmplitude(const std::vector<double>& x, double hz, double sampleRate) {
    double re = 0, im = 0, wsum = 0;
    const double n = double(x.size());
    for (size_t i = 0; i < x.size(); ++i) {
        double w = 0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * double(i) / n);
        double a = 2.0 * std::numbers::pi * hz * double(i) / sampleRate;
        re += w * x[i] * std::cos(a);
        im += w * x[i] * std::sin(a);
        wsum += w;
    }
    return 2.0 * std::hypot(re, im) / wsum;
}

inline double db(double ratio) { return 20.0 * std::log10(ratio); }

inline double maxStep(const std::vector<float>& x, size_t first, size_t last) {
    double m = 0;
    for (size_t i = first + 1; i < last && i < x.size(); ++i) m = std::max(m, double(std::fabs(x[i] - x[i - 1])));
    return m;
}

}  // namespace synthtest
