#include "loudness.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

namespace synth {

double gainToDb(double gain) { return gain > 1e-10 ? 20.0 * std::log10(gain) : -200.0; }
double dbToGain(double db) { return std::pow(10.0, db / 20.0); }

namespace {

struct Biquad {
    double b0, b1, b2, a1, a2;
    double z1 = 0, z2 = 0;

    double process(double x) {
        double y = b0 * x + z1;
        z1 = b1 * x - a1 * y + z2;
        z2 = b2 * x - a2 * y;
        return y;
    }
};

// The two K-weighting stages, derived for any sample rate from their analogue prototypes: a +4 dB
// shelf above ~1.7 kHz (the head's effect) and a high-pass near 38 Hz.
Biquad shelfStage(double fs) {
    const double f0 = 1681.974450955533, gainDb = 3.999843853973347, q = 0.7071752369554196;
    double k = std::tan(std::numbers::pi * f0 / fs);
    double vh = std::pow(10.0, gainDb / 20.0);
    double vb = std::pow(vh, 0.4996667741545416);
    double a0 = 1.0 + k / q + k * k;
    return {(vh + vb * k / q + k * k) / a0, 2.0 * (k * k - vh) / a0, (vh - vb * k / q + k * k) / a0,
            2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0};
}

Biquad highpassStage(double fs) {
    const double f0 = 38.13547087602444, q = 0.5003270373238773;
    double k = std::tan(std::numbers::pi * f0 / fs);
    double a0 = 1.0 + k / q + k * k;
    return {1.0, -2.0, 1.0, 2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0};
}

constexpr double segmentSeconds = 0.1;  // blocks are four of these

// Sum over channels of the K-weighted energy in each 100 ms segment.
std::vector<double> segmentEnergies(const StereoBus& bus, size_t first, size_t last) {
    const size_t segment = size_t(segmentSeconds * sampleRate);
    std::vector<double> out;
    for (const std::vector<float>* ch : {&bus.left, &bus.right}) {
        Biquad shelf = shelfStage(sampleRate), hp = highpassStage(sampleRate);
        size_t index = 0;
        double acc = 0;
        for (size_t n = first; n < last; ++n) {
            double y = hp.process(shelf.process((*ch)[n]));
            acc += y * y;
            if ((n - first + 1) % segment == 0) {
                if (out.size() <= index) out.push_back(0);
                out[index++] += acc;
                acc = 0;
            }
        }
    }
    return out;
}

double energyToLufs(double meanSquare) { return meanSquare > 0 ? -0.691 + 10.0 * std::log10(meanSquare) : -200.0; }

}  // namespace

double integratedLoudness(const StereoBus& bus, size_t first, size_t last) {
    last = std::min(last, bus.size());
    if (first >= last) return -200.0;
    std::vector<double> seg = segmentEnergies(bus, first, last);
    const double blockSamples = 4.0 * segmentSeconds * sampleRate;
    std::vector<double> blocks;
    for (size_t i = 0; i + 4 <= seg.size(); ++i) {
        blocks.push_back((seg[i] + seg[i + 1] + seg[i + 2] + seg[i + 3]) / blockSamples);
    }
    auto gatedMean = [&](double threshold) {
        double sum = 0;
        size_t count = 0;
        for (double z : blocks) {
            if (energyToLufs(z) > threshold) sum += z, ++count;
        }
        return count ? sum / double(count) : 0.0;
    };
    double absolute = gatedMean(-70.0);
    if (absolute <= 0) return -200.0;
    return energyToLufs(gatedMean(std::max(-70.0, energyToLufs(absolute) - 10.0)));
}

namespace {

constexpr int phases = 4;
constexpr int tapsPerPhase = 16;

// Windowed-sinc interpolator: row p gives the sample at offset p/4 between input samples.
std::array<std::array<double, tapsPerPhase>, phases> interpolationTable() {
    std::array<std::array<double, tapsPerPhase>, phases> table{};
    const double half = tapsPerPhase / 2.0;
    for (int p = 0; p < phases; ++p) {
        for (int k = 0; k < tapsPerPhase; ++k) {
            double x = double(k) - (half - 1.0) - double(p) / phases;  // distance from the output point
            double sinc = x == 0 ? 1.0 : std::sin(std::numbers::pi * x) / (std::numbers::pi * x);
            double w = (x + half) / (2.0 * half);                        // 0..1 across the window
            double window = 0.42 - 0.5 * std::cos(2 * std::numbers::pi * w) + 0.08 * std::cos(4 * std::numbers::pi * w);
            table[p][k] = sinc * window;
        }
    }
    return table;
}

}  // namespace

double truePeakDb(const StereoBus& bus) {
    static const auto table = interpolationTable();
    double peak = 0;
    for (const std::vector<float>* ch : {&bus.left, &bus.right}) {
        const std::vector<float>& x = *ch;
        const size_t n = x.size();
        for (size_t i = 0; i < n; ++i) {
            peak = std::max(peak, double(std::fabs(x[i])));
            if (i + tapsPerPhase / 2 >= n || i + 1 < tapsPerPhase / 2) continue;
            const float* base = &x[i + 1 - tapsPerPhase / 2];
            for (int p = 1; p < phases; ++p) {
                double acc = 0;
                for (int k = 0; k < tapsPerPhase; ++k) acc += table[p][k] * base[k];
                peak = std::max(peak, std::fabs(acc));
            }
        }
    }
    return gainToDb(peak);
}

double samplePeakDb(const StereoBus& bus) {
    double peak = 0;
    for (size_t i = 0; i < bus.size(); ++i) {
        peak = std::max({peak, double(std::fabs(bus.left[i])), double(std::fabs(bus.right[i]))});
    }
    return gainToDb(peak);
}

}  // namespace synth
