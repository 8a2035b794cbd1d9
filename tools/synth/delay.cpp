/*
 * Adds a ping-pong echo of a mono input to a stereo bus using two circular delay lines of equal
 * length. Each echo passes through a one-pole low-pass and then crosses to the other side, scaled
 * by the feedback. Only the echoes are added to out; the dry input is not.
 */
#include <algorithm>
#include <cmath>
#include <numbers>

#include "effects.h"

namespace synth {

void pingPongDelay(const std::vector<float>& in, const DelaySettings& settings, StereoBus& out) {
    // The line is at least one sample long, so a zero delay still gives a valid line.
    const size_t length = std::max<size_t>(1, size_t(std::lround(settings.samples)));
    std::vector<float> lineL(length, 0.0f), lineR(length, 0.0f);
    const double lp = 1.0 - std::exp(-2.0 * std::numbers::pi * settings.tone / sampleRate);
    // Feedback is capped at 0.95, so the repeats always die away.
    const double fb = std::clamp(settings.feedback, 0.0, 0.95);
    double toneL = 0, toneR = 0;
    size_t pos = 0;
    const size_t count = std::min(in.size(), out.size());
    for (size_t n = 0; n < count; ++n) {
        double echoL = lineL[pos], echoR = lineR[pos];
        toneL += lp * (echoL - toneL);
        toneR += lp * (echoR - toneR);
        // The input enters on the left; each repeat crosses to the other side.
        lineL[pos] = float(in[n] + fb * toneR);
        lineR[pos] = float(fb * toneL);
        out.left[n] += float(echoL);
        out.right[n] += float(echoR);
        if (++pos == length) pos = 0;
    }
}

}  // namespace synth
