/*
 * Turns an AdsrShape into per-sample steps when a note starts, then advances the envelope one
 * sample per call to next. start derives a linear attack step and per-sample multipliers for the
 * decay and release. release records the current level, so the fall begins wherever the note is.
 */
#include "envelope.h"

#include <algorithm>
#include <cmath>

namespace synth {

namespace {
// The per-sample multiplier that shrinks a value to envelopeFloor over the given time. For
// example, 0.2 s at 44100 Hz is 8820 samples, which gives about 0.99922. Times under one sample
// fall in a single step.
double fallCoef(double seconds, double sampleRate) {
    double samples = std::max(1.0, seconds * sampleRate);
    return std::exp(std::log(envelopeFloor) / samples);
}
}  // namespace

void Adsr::start(const AdsrShape& shape, double sampleRate) {
    shape_ = shape;
    level_ = 0;
    // An attack of 0.005 s at 44100 Hz spans 220.5 samples, a step of about 0.0045.
    attackStep_ = 1.0 / std::max(1.0, shape.attack * sampleRate);
    decayCoef_ = fallCoef(shape.decay, sampleRate);
    releaseCoef_ = fallCoef(shape.release, sampleRate);
    stage_ = Stage::attack;
}

void Adsr::release() {
    // Ignored when idle or already releasing, so a second release does not restart the fall.
    if (stage_ == Stage::idle || stage_ == Stage::release) return;
    releaseFrom_ = level_;
    releaseTerm_ = 1.0;
    stage_ = Stage::release;
}

// Returns the level for the current sample, then advances.
double Adsr::next() {
    // The level is read before the step, so the first call after start returns 0.
    double out = level_;
    switch (stage_) {
    case Stage::idle: return 0.0;
    case Stage::attack:
        level_ += attackStep_;
        if (level_ >= 1.0) {
            level_ = 1.0;
            decayOffset_ = 1.0 - shape_.sustain;
            stage_ = Stage::decay;
        }
        break;
    // Decay has no end: it nears sustain ever more closely and serves as the sustain stage too.
    case Stage::decay:
        decayOffset_ *= decayCoef_;
        level_ = shape_.sustain + decayOffset_;
        break;
    case Stage::release:
        releaseTerm_ *= releaseCoef_;
        // Scaled so that the floor maps to exactly zero: the voice ends without a step.
        level_ = releaseFrom_ * (releaseTerm_ - envelopeFloor) / (1.0 - envelopeFloor);
        // releaseTerm_ reaches the floor after about release times sampleRate samples; there the
        // level is zero and the envelope goes idle.
        if (level_ <= 0.0) {
            level_ = 0.0;
            stage_ = Stage::idle;
        }
        break;
    }
    return out;
}

}  // namespace synth
