// ADSR envelope, advanced one sample at a time.
//   attack:  linear rise from 0 to 1 over `attack` seconds (clicks come from steps, not slopes)
//   decay:   exponential fall towards `sustain`, 99.9 % of the way after `decay` seconds
//   release: exponential fall from the level at release to exactly 0 after `release` seconds
#pragma once

namespace synth {

struct AdsrShape {
    double attack = 0.005;  // s
    double decay = 0.2;     // s
    double sustain = 0.7;   // level 0..1
    double release = 0.1;   // s
};

class Adsr {
public:
    void start(const AdsrShape& shape, double sampleRate);
    void release();
    double next();
    bool done() const { return stage_ == Stage::idle; }
    double level() const { return level_; }

private:
    enum class Stage { idle, attack, decay, release };
    Stage stage_ = Stage::idle;
    AdsrShape shape_;
    double level_ = 0;
    double attackStep_ = 0;
    double decayCoef_ = 0;
    double decayOffset_ = 0;  // level - sustain
    double releaseCoef_ = 0;
    double releaseTerm_ = 0;  // exp(-k t), from 1 down to the floor
    double releaseFrom_ = 0;
};

// Fraction of the way a decay or release has left at its nominal time (-60 dB).
inline constexpr double envelopeFloor = 0.001;

}  // namespace synth
