// Measurements of a rendered mix: loudness per ITU-R BS.1770 (K-weighting, 400 ms blocks with 75 %
// overlap, absolute gate at -70 LUFS, relative gate 10 LU below) and true peak by 4x oversampling.
#pragma once
#include <cstddef>

#include "voice.h"

namespace synth {

// Integrated loudness of samples [first, last) in LUFS; -inf (as -200) when everything is gated out.
double integratedLoudness(const StereoBus& bus, size_t first = 0, size_t last = size_t(-1));

// Highest absolute value of the signal reconstructed at 4x the sample rate, in dBFS.
double truePeakDb(const StereoBus& bus);

// Highest absolute sample value, in dBFS.
double samplePeakDb(const StereoBus& bus);

double gainToDb(double gain);
double dbToGain(double db);

}  // namespace synth
