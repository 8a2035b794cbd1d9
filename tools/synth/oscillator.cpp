#include "oscillator.h"

#include <cmath>
#include <numbers>

namespace synth {

// Residual of a downward step of 2 (a saw's reset), spread over one sample either side of the edge.
double polyBlep(double t, double dt) {
    if (t < dt) {
        double x = t / dt;
        return x + x - x * x - 1.0;
    }
    if (t > 1.0 - dt) {
        double x = (t - 1.0) / dt;
        return x * x + x + x + 1.0;
    }
    return 0.0;
}

// Integral of the step residual: the residual of a corner whose slope changes by 2 per sample.
double polyBlamp(double t, double dt) {
    if (t < dt) {
        double x = t / dt - 1.0;
        return -x * x * x / 3.0;
    }
    if (t > 1.0 - dt) {
        double x = (t - 1.0) / dt + 1.0;
        return x * x * x / 3.0;
    }
    return 0.0;
}

namespace {

double wrap(double p) { return p - std::floor(p); }

double sawAt(double p, double dt) { return 2.0 * p - 1.0 - polyBlep(p, dt); }

double pulseAt(double p, double dt, double width) {
    double v = p < width ? 1.0 : -1.0;
    return v + polyBlep(p, dt) - polyBlep(wrap(p - width), dt);
}

// Rises from -1 at phase 0 to +1 at phase 0.5; at both corners its slope changes by 8 dt per sample.
// polyBlep is the residual of a step of 2 (a saw's jump), so polyBlamp is that of a slope change of
// 2 per sample: the corners take half the slope change as their weight.
double triangleAt(double p, double dt) {
    double v = p < 0.5 ? 4.0 * p - 1.0 : 3.0 - 4.0 * p;
    return v + 4.0 * dt * (polyBlamp(p, dt) - polyBlamp(wrap(p - 0.5), dt));
}

}  // namespace

double Oscillator::next(Wave wave, double inc, double width, Rng& rng) {
    double p = phase;
    phase = wrap(phase + inc);
    switch (wave) {
    case Wave::sine: return std::sin(2.0 * std::numbers::pi * p);
    case Wave::saw: return sawAt(p, inc);
    case Wave::pulse: return pulseAt(p, inc, width);
    case Wave::triangle: return triangleAt(p, inc);
    case Wave::noise: return rng.bipolar();
    case Wave::supersaw: return sawAt(p, inc);  // a lone supersaw oscillator is a saw
    }
    return 0.0;
}

namespace {
// Relative frequency offsets of the seven saws, widest at the edges as in the classic design.
constexpr std::array<double, 7> spreadTable = {-0.110, -0.063, -0.0195, 0.0, 0.0199, 0.0622, 0.1075};
constexpr std::array<double, 7> sideTable = {-1, 1, -1, 0, 1, -1, 1};  // -1 left, 1 right, 0 both
constexpr double centreGain = 0.55;
constexpr double sideGain = 0.32;
}  // namespace

void Supersaw::randomizePhases(Rng& rng) {
    for (double& p : phase) p = rng.unit();
}

void Supersaw::next(double inc, double detune, double& left, double& right) {
    left = 0;
    right = 0;
    for (size_t i = 0; i < phase.size(); ++i) {
        double dt = inc * (1.0 + spreadTable[i] * detune * 0.5);
        double v = sawAt(phase[i], dt);
        phase[i] = wrap(phase[i] + dt);
        if (sideTable[i] == 0) {
            left += centreGain * v;
            right += centreGain * v;
        } else if (sideTable[i] < 0) {
            left += sideGain * v;
            right += sideGain * 0.35 * v;
        } else {
            right += sideGain * v;
            left += sideGain * 0.35 * v;
        }
    }
}

}  // namespace synth
