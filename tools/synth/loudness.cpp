#include "loudness.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

namespace synth {

double gainToDb(double gain) { return gain > 1e-10 ? 20.0 * std::log10(gain) : silentLevel; }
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

double energyToLufs(double meanSquare) { return meanSquare > 0 ? -0.691 + 10.0 * std::log10(meanSquare) : silentLevel; }

}  // namespace

double integratedLoudness(const StereoBus& bus, size_t first, size_t last) {
    last = std::min(last, bus.size());
    if (first >= last) return silentLevel;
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
    if (absolute <= 0) return silentLevel;
    return energyToLufs(gatedMean(std::max(-70.0, energyToLufs(absolute) - 10.0)));
}

namespace {

constexpr int phases = 4;
constexpr int tapsPerPhase = 16;
constexpr size_t tapsBefore = tapsPerPhase / 2 - 1;  // input samples before the interval's start

using InterpolationTable = std::array<std::array<float, tapsPerPhase>, phases>;

// Windowed-sinc interpolator: row p gives the sample at offset p/4 between input samples.
InterpolationTable interpolationTable() {
    InterpolationTable table{};
    const double half = tapsPerPhase / 2.0;
    for (int p = 0; p < phases; ++p) {
        for (int k = 0; k < tapsPerPhase; ++k) {
            double x = double(k) - (half - 1.0) - double(p) / phases;  // distance from the output point
            double sinc = x == 0 ? 1.0 : std::sin(std::numbers::pi * x) / (std::numbers::pi * x);
            double w = (x + half) / (2.0 * half);                        // 0..1 across the window
            double window = 0.42 - 0.5 * std::cos(2 * std::numbers::pi * w) + 0.08 * std::cos(4 * std::numbers::pi * w);
            table[p][k] = float(sinc * window);
        }
    }
    return table;
}

// The peaks of `lanes` intervals from `x`, which points at the first interval's start behind
// tapsBefore samples. The lanes are a fixed count held in registers, so the loop over them vectorizes.
constexpr size_t lanes = 8;

void lanePeaks(const InterpolationTable& table, const float* x, float* peaks) {
    float sum[phases][lanes] = {};
    for (size_t k = 0; k < tapsPerPhase; ++k) {
        for (size_t p = 1; p < phases; ++p) {
            const float h = table[p][k];
            for (size_t l = 0; l < lanes; ++l) sum[p][l] += h * x[k + l];
        }
    }
    for (size_t l = 0; l < lanes; ++l) {
        float peak = std::max(peaks[l], std::fabs(x[tapsBefore + l]));
        for (size_t p = 1; p < phases; ++p) peak = std::max(peak, std::fabs(sum[p][l]));
        peaks[l] = peak;
    }
}

}  // namespace

std::vector<float> interSamplePeaks(const StereoBus& bus) {
    static const InterpolationTable table = interpolationTable();
    const size_t n = bus.size();
    // Whole groups of lanes, with the silence after the bus in the padding and in the last group.
    const size_t groups = (n + lanes - 1) / lanes;
    std::vector<float> peaks(groups * lanes, 0.0f), padded(groups * lanes + tapsPerPhase, 0.0f);
    for (const std::vector<float>* channel : {&bus.left, &bus.right}) {
        std::copy(channel->begin(), channel->end(), padded.begin() + ptrdiff_t(tapsBefore));
        for (size_t g = 0; g < groups; ++g) lanePeaks(table, &padded[g * lanes], &peaks[g * lanes]);
    }
    peaks.resize(n);
    return peaks;
}

double truePeakDb(const StereoBus& bus) {
    const std::vector<float> peaks = interSamplePeaks(bus);
    return gainToDb(peaks.empty() ? 0.0 : double(*std::max_element(peaks.begin(), peaks.end())));
}

double samplePeakDb(const StereoBus& bus) {
    double peak = 0;
    for (size_t i = 0; i < bus.size(); ++i) {
        peak = std::max({peak, double(std::fabs(bus.left[i])), double(std::fabs(bus.right[i]))});
    }
    return gainToDb(peak);
}

}  // namespace synth
