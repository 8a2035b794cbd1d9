#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "voice.h"

namespace synth {

namespace {

// The six square oscillators of the classic analogue hat, relative to its 205.3 Hz lowest one.
constexpr std::array<double, 6> metalRatios = {1.0, 1.4827, 1.8003, 2.5461, 2.6303, 3.8968};
constexpr double burstSpacing = 0.010;  // s between clap bursts
constexpr double burstDecay = 0.0035;   // s, time constant of each early burst
constexpr double onsetRamp = 0.001;     // s: even a kick rises, or it clicks
constexpr double endFade = 0.004;       // s

double decayCoef(double timeConstant) { return std::exp(-1.0 / (timeConstant * sampleRate)); }

// Envelope of the noise part: a train of short bursts, then the tail. Advanced per sample with
// multiplications only; exp() per sample costs more than the whole voice.
struct NoiseEnvelope {
    int64_t burstSamples, trainSamples;
    double burstCoef, tailCoef;
    double level = 1.0;
    int64_t n = 0;

    NoiseEnvelope(double bursts, double tail)
        : burstSamples(int64_t(burstSpacing * sampleRate)),
          trainSamples(int64_t((bursts - 1.0) * burstSpacing * sampleRate)),
          burstCoef(decayCoef(burstDecay)),
          tailCoef(decayCoef(tail)) {}

    double next() {
        double out = level;
        ++n;
        if (n < trainSamples) level = n % burstSamples == 0 ? 1.0 : level * burstCoef;
        else level = n == trainSamples ? 1.0 : level * tailCoef;
        return out;
    }
};

// A short thump at the very start: rises in ~0.2 ms, falls in ~0.8 ms.
struct Click {
    double rise = 1.0, fall = 1.0;
    const double riseCoef = decayCoef(0.0002), fallCoef = decayCoef(0.0008);

    double next() {
        double out = (1.0 - rise) * fall;
        rise *= riseCoef;
        fall *= fallCoef;
        return out;
    }
};

}  // namespace

int64_t renderDrumVoice(const Instrument& inst, const NoteRequest& note, StereoBus& bus) {
    const double bursts = std::floor(inst.bursts);
    const double longest = std::max(inst.tone > 0 ? inst.decay : 0.0, inst.noisedecay);
    const int64_t length = int64_t(((bursts - 1.0) * burstSpacing + 7.0 * longest) * sampleRate);
    const int64_t count = std::min<int64_t>(length, int64_t(bus.size()) - note.start);
    const int64_t fadeStart = length - int64_t(endFade * sampleRate);

    Rng rng(note.seed);
    Svf filter;
    filter.set(inst.cutoff, resonanceToQ(inst.resonance), sampleRate);
    std::array<Oscillator, 6> metal{};
    const double metalBase = inst.pitch / sampleRate * (205.3 / 400.0);
    double phase = 0;
    double sweepTerm = 1.0, toneEnv = 1.0;
    const double sweepCoef = decayCoef(inst.sweep), toneCoef = decayCoef(inst.decay);
    const double sweepRange = inst.pitch - inst.pitchend;

    NoiseEnvelope noiseEnv(bursts, inst.noisedecay);
    Click click;
    const int64_t clickEnd = int64_t(0.01 * sampleRate);
    const int64_t rampEnd = int64_t(onsetRamp * sampleRate);
    for (int64_t n = 0; n < count; ++n) {
        double tone = 0;
        if (inst.tone > 0) {
            tone = inst.tone * toneEnv * std::sin(2.0 * std::numbers::pi * phase);
            phase += (inst.pitchend + sweepRange * sweepTerm) / sampleRate;
            phase -= std::floor(phase);
            sweepTerm *= sweepCoef;
            toneEnv *= toneCoef;
        }
        double hiss = inst.noise * rng.bipolar();
        if (inst.metal > 0) {
            double sum = 0;
            for (size_t i = 0; i < metal.size(); ++i) {
                sum += metal[i].next(Wave::pulse, metalBase * metalRatios[i], 0.5, rng);
            }
            hiss += inst.metal * sum / 3.0;
        }
        double body = filter.process(hiss, inst.filter) * noiseEnv.next();
        double thump = n < clickEnd ? inst.click * click.next() : 0.0;
        double x = saturate(tone + body + thump, inst.drive);
        double ramp = n < rampEnd ? double(n) / double(rampEnd) : 1.0;
        if (n >= fadeStart) ramp *= double(length - n) / double(length - fadeStart);
        float out = float(x * ramp * note.velocity);
        bus.left[note.start + n] += out;
        bus.right[note.start + n] += out;
    }
    return count;
}

}  // namespace synth
