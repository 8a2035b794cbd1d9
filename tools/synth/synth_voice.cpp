/*
 * Renders one synth note, sample by sample, into a stereo bus. renderSynthVoice seeds the note's
 * oscillators and random state from the note's seed and starts both envelopes. Every 32 samples,
 * updateControl recomputes pitch, LFO, filter cutoff and resonance, sets both filters, and returns
 * the oscillator increments. Each sample mixes the oscillators, then filters, saturates and scales
 * them before adding them at note.start + n.
 */
#include <algorithm>
#include <cmath>
#include <numbers>

#include "envelope.h"
#include "voice.h"

namespace synth {

// Twelve notes per octave around A4: note 69 gives 440 Hz and note 81 gives 880 Hz.
double midiToHz(double note) { return 440.0 * std::exp2((note - 69.0) / 12.0); }

namespace {
// A rational tanh: within 2 % of the real one, exactly 1 beyond |x| = 3, and smooth at the joint.
double softClip(double x) {
    // At x = 3 the rational form gives 3·36/108 = 1, so the clamp joins it without a step.
    if (x >= 3.0) return 1.0;
    if (x <= -3.0) return -1.0;
    double x2 = x * x;
    return x * (27.0 + x2) / (27.0 + 9.0 * x2);
}
}  // namespace

// Dividing by softClip(k) maps an input of 1 to exactly 1. With drive 1, k = 2 and softClip(2) ≈
// 0.984.
double saturate(double x, double drive) {
    if (drive <= 0) return x;
    double k = 1.0 + drive;
    return softClip(k * x) / softClip(k);
}

namespace {

// Filter cut-off, pitch and LFO move at this rate: fast enough to be smooth, cheap enough to
// leave tan() and exp2() out of the per-sample loop.
constexpr int controlInterval = 32;

struct SynthState {
    Oscillator osc1, osc2, subOsc;
    Supersaw saws;
    Svf filterL, filterR;
    Adsr amp, fenv;
    Rng rng;
    double inc = 0;
};

struct Control {
    double inc1, inc2, ampLfo;
};

// The LFO phase follows song time, so notes share one LFO, while the pitch envelope follows time
// since the note began. Cutoff tracks the key relative to 261.63 Hz and shifts by envelope and LFO
// octaves.
Control updateControl(const Instrument& inst, const NoteRequest& note, const VoiceCurves& curves,
                      SynthState& s, int64_t n) {
    double t = double(n) / sampleRate;
    double songTime = double(note.start + n) / sampleRate;
    double lfo = inst.lforate > 0 ? std::sin(2.0 * std::numbers::pi * inst.lforate * songTime) : 0.0;
    double pitch = note.pitch + inst.transpose + inst.pitchenv * std::exp(-t / inst.pitchdecay) +
                   inst.lfopitch * lfo;
    double freq = midiToHz(pitch);
    double bar = double(note.start + n) / curves.samplesPerBar;
    double cutoff = curves.cutoff ? curves.cutoff->valueAt(bar) : inst.cutoff;
    double resonance = curves.resonance ? curves.resonance->valueAt(bar) : inst.resonance;
    double octaves = inst.fenv * s.fenv.level() + inst.lfocutoff * lfo;
    cutoff *= std::pow(freq / 261.63, inst.keytrack) * std::exp2(octaves);
    double q = resonanceToQ(resonance);
    s.filterL.set(cutoff, q, sampleRate);
    s.filterR.set(cutoff, q, sampleRate);
    // Increments are capped at 0.45 cycles per sample, just under Nyquist.
    double inc1 = std::min(freq / sampleRate, 0.45);
    double inc2 = std::min(midiToHz(pitch + inst.semi2 + inst.cents2 / 100.0) / sampleRate, 0.45);
    // The gain runs from 1 when the LFO is at −1 down to 1 − lfoamp when it is at +1.
    return {inc1, inc2, 1.0 - inst.lfoamp * 0.5 * (1.0 + lfo)};
}

}  // namespace

int64_t renderSynthVoice(const Instrument& inst, const NoteRequest& note, const VoiceCurves& curves,
                         StereoBus& bus) {
    SynthState s;
    s.rng = Rng(note.seed);
    s.saws.randomizePhases(s.rng);
    s.osc2.phase = s.rng.unit();
    // The shortest attack and release still take a millisecond and a few: a step at either end of a
    // note is a click.
    AdsrShape ampShape{std::max(inst.attack, 0.0015), inst.decay, inst.sustain, std::max(inst.release, 0.004)};
    s.amp.start(ampShape, sampleRate);
    // The filter envelope steps once per control interval, so it is clocked at sampleRate /
    // controlInterval.
    s.fenv.start({inst.fattack, inst.fdecay, inst.fsustain, inst.frelease}, sampleRate / controlInterval);
    // With gateSamples 1000 and gate 0.5, release starts at sample 500. The floor of 1 keeps
    // release off sample 0.
    const int64_t gate = std::max<int64_t>(1, int64_t(double(note.gateSamples) * inst.gate));
    const bool stereo = inst.wave == Wave::supersaw;
    const int64_t limit = int64_t(bus.size()) - note.start;
    Control c{};
    int64_t n = 0;
    // The first sample always runs, and the loop stops at the bus end.
    for (; n < limit && !(n > 0 && s.amp.done()); ++n) {
        if (n == gate) {
            s.amp.release();
            s.fenv.release();
        }
        if (n % controlInterval == 0) {
            c = updateControl(inst, note, curves, s, n);
            s.fenv.next();
        }
        double left = 0, right = 0;
        if (stereo) {
            s.saws.next(c.inc1, inst.detune, left, right);
        } else {
            left = s.osc1.next(inst.wave, c.inc1, inst.width, s.rng);
        }
        double common = 0;
        if (inst.mix2 > 0) {
            double o2 = s.osc2.next(inst.wave2, c.inc2, inst.width, s.rng);
            common += inst.mix2 * o2;
            left *= 1.0 - 0.5 * inst.mix2;
            right *= 1.0 - 0.5 * inst.mix2;
        }
        if (inst.sub > 0) common += inst.sub * s.subOsc.next(Wave::sine, c.inc1 * 0.5, 0.5, s.rng);
        if (inst.noise > 0) common += inst.noise * s.rng.bipolar();
        // In stereo, right gets the common part inside its filter call. In mono, right is a copy
        // of left.
        left += common;
        double gain = s.amp.next() * note.velocity * c.ampLfo;
        double outL = saturate(s.filterL.process(left, inst.filter), inst.drive) * gain;
        double outR = stereo ? saturate(s.filterR.process(right + common, inst.filter), inst.drive) * gain : outL;
        bus.left[note.start + n] += float(outL);
        bus.right[note.start + n] += float(outR);
    }
    return n;
}

}  // namespace synth
