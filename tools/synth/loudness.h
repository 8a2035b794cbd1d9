// Measurements of a rendered mix: loudness per ITU-R BS.1770 (K-weighting, 400 ms blocks with 75 %
// overlap, absolute gate at -70 LUFS, relative gate 10 LU below) and true peak by 4x oversampling.
#pragma once
#include <cstddef>
#include <vector>

#include "voice.h"

namespace synth {

// What the measures below give for silence (dBFS or LUFS): nothing above the gate, or no signal.
inline constexpr double silentLevel = -200.0;

// Integrated loudness of samples [first, last) in LUFS; silentLevel when everything is gated out.
double integratedLoudness(const StereoBus& bus, size_t first = 0, size_t last = size_t(-1));

// The peak of the signal reconstructed at 4x the sample rate in each sample interval: entry n is the
// highest absolute value, over both channels, of sample n and the three points between it and sample
// n + 1 (a 16-tap windowed-sinc interpolator; the signal is silent outside the bus). The one true-peak
// measure: the figures report it and the limiter holds it under the ceiling.
std::vector<float> interSamplePeaks(const StereoBus& bus);

// Highest entry of interSamplePeaks, in dBFS.
double truePeakDb(const StereoBus& bus);

// Highest absolute sample value, in dBFS.
double samplePeakDb(const StereoBus& bus);

double gainToDb(double gain);
double dbToGain(double db);

}  // namespace synth
