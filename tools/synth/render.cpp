#include "render.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <thread>
#include <utility>

#include "effects.h"
#include "loudness.h"

namespace synth {

namespace {

// Sends collected from every instrument on the way into the master.
struct MixBuses {
    StereoBus dry;
    std::vector<float> reverbSend, delaySend;

    explicit MixBuses(size_t n) : dry(n), reverbSend(n, 0.0f), delaySend(n, 0.0f) {}
};

// How far the side-chain has pulled the level down at each sample, 0..1: a fast fall at each hit of
// a side-chain instrument, then an exponential recovery.
std::vector<float> duckCurve(const Song& song, const std::vector<ScheduledNote>& notes, size_t length) {
    std::vector<float> curve(length, 0.0f);
    const double attack = song.master.duckattack * sampleRate;
    const double release = song.master.duckrelease * sampleRate;
    const size_t reach = size_t(attack + 7.0 * release);
    for (const ScheduledNote& s : notes) {
        if (song.instruments[s.instrument].sidechain <= 0) continue;
        const double depth = std::min(1.0, s.request.velocity / 0.8);
        for (size_t i = 0; i < reach && size_t(s.request.start) + i < length; ++i) {
            double t = double(i);
            double v = t < attack ? t / attack : std::exp(-(t - attack) / release);
            float& c = curve[size_t(s.request.start) + i];
            c = std::max(c, float(v * depth));
        }
    }
    return curve;
}

constexpr size_t gainInterval = 64;  // volume curves are evaluated this often and ramped between

double levelAt(const Song& song, const Automation* curve, int instrument, double bar) {
    double db = curve ? curve->valueAt(bar) : song.instruments[instrument].gain;
    return dbToGain(db);
}

// Mixes samples [first, last) of one instrument's voices into the buses.
void mixInstrument(const Song& song, int index, const StereoBus& voices, const std::vector<float>& duck,
                   double samplesPerBar, size_t first, size_t last, MixBuses& mix) {
    const Instrument& inst = song.instruments[index];
    const Automation* volume = song.automation(index, AutoTarget::volume);
    const Automation* send = song.automation(index, AutoTarget::reverb);
    const double angle = (inst.pan + 1.0) * 0.25 * 3.14159265358979;  // constant-power pan
    const double panL = std::cos(angle) * std::sqrt(2.0), panR = std::sin(angle) * std::sqrt(2.0);
    const size_t n = last;
    for (size_t block = first - first % gainInterval; block < n; block += gainInterval) {
        double g0 = levelAt(song, volume, index, double(block) / samplesPerBar);
        double g1 = levelAt(song, volume, index, double(block + gainInterval) / samplesPerBar);
        double reverb = send ? send->valueAt(double(block) / samplesPerBar) : inst.reverb;
        for (size_t i = std::max(block, first); i < std::min(n, block + gainInterval); ++i) {
            double t = double(i - block) / double(gainInterval);
            double g = (g0 + (g1 - g0) * t) * (1.0 - inst.duck * duck[i]);
            double l = voices.left[i] * g * panL, r = voices.right[i] * g * panR;
            mix.dry.left[i] += float(l);
            mix.dry.right[i] += float(r);
            double mono = 0.5 * (l + r);
            mix.reverbSend[i] += float(mono * reverb);
            mix.delaySend[i] += float(mono * inst.delay);
        }
    }
}

// Renders the given instruments one after another and mixes each into `mix`.
void renderGroup(const Song& song, const SongClock& clock, const std::vector<ScheduledNote>& notes,
                 const std::vector<float>& duck, const std::vector<int>& group, MixBuses& mix) {
    const double samplesPerBar = clock.samplesPerStep * clock.stepsPerBar;
    StereoBus voices(mix.dry.size());
    for (int index : group) {
        VoiceCurves curves{song.automation(index, AutoTarget::cutoff), song.automation(index, AutoTarget::resonance),
                           samplesPerBar};
        size_t first = voices.size(), last = 0;
        for (const ScheduledNote& s : notes) {
            if (s.instrument != index) continue;
            int64_t length = renderVoice(song.instruments[size_t(index)], s.request, curves, voices);
            first = std::min(first, size_t(s.request.start));
            last = std::max(last, size_t(s.request.start + length));
        }
        if (first >= last) continue;
        mixInstrument(song, index, voices, duck, samplesPerBar, first, last, mix);
        std::fill(voices.left.begin() + ptrdiff_t(first), voices.left.begin() + ptrdiff_t(last), 0.0f);
        std::fill(voices.right.begin() + ptrdiff_t(first), voices.right.begin() + ptrdiff_t(last), 0.0f);
    }
}

// Splits the instruments into two groups of about equal work. The split depends on the song only,
// so the sum of the two groups is the same on every run and every machine.
std::array<std::vector<int>, 2> balancedGroups(const Song& song, const std::vector<ScheduledNote>& notes) {
    std::vector<double> cost(song.instruments.size(), 0.0);
    for (const ScheduledNote& s : notes) {
        const Instrument& inst = song.instruments[size_t(s.instrument)];
        double weight = inst.wave == Wave::supersaw && inst.voice == VoiceKind::synth ? 4.0 : 1.0;
        cost[size_t(s.instrument)] += weight * (double(s.request.gateSamples) + inst.release * sampleRate);
    }
    std::vector<int> order(cost.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = int(i);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return cost[size_t(a)] > cost[size_t(b)]; });
    std::array<std::vector<int>, 2> groups;
    std::array<double, 2> load{0, 0};
    for (int i : order) {
        size_t g = load[0] <= load[1] ? 0 : 1;
        groups[g].push_back(i);
        load[g] += cost[size_t(i)];
    }
    for (auto& g : groups) std::sort(g.begin(), g.end());
    return groups;
}

void renderInstruments(const Song& song, const SongClock& clock, MixBuses& mix) {
    const std::vector<ScheduledNote> notes = scheduleNotes(song, clock);
    const std::vector<float> duck = duckCurve(song, notes, mix.dry.size());
    const auto groups = balancedGroups(song, notes);
    MixBuses second(mix.dry.size());
    std::thread worker([&] { renderGroup(song, clock, notes, duck, groups[1], second); });
    renderGroup(song, clock, notes, duck, groups[0], mix);
    worker.join();
    for (size_t i = 0; i < mix.dry.size(); ++i) {
        mix.dry.left[i] += second.dry.left[i];
        mix.dry.right[i] += second.dry.right[i];
        mix.reverbSend[i] += second.reverbSend[i];
        mix.delaySend[i] += second.delaySend[i];
    }
}

void applyEffects(const Song& song, const SongClock& clock, MixBuses& mix) {
    const Master& m = song.master;
    StereoBus echoes(mix.dry.size());
    pingPongDelay(mix.delaySend, {m.delaysteps * clock.samplesPerStep, m.delayfeedback, m.delaytone}, echoes);
    for (size_t i = 0; i < echoes.size(); ++i) {
        mix.dry.left[i] += float(m.delaygain * echoes.left[i]);
        mix.dry.right[i] += float(m.delaygain * echoes.right[i]);
        // The echoes go through the room too, or they sound pasted on.
        mix.reverbSend[i] += 0.3f * (echoes.left[i] + echoes.right[i]);
    }
    reverb(mix.reverbSend, {m.reverbsize, m.reverbdamp, m.reverbwidth, m.reverbgain}, mix.dry);
}

void masterHighpass(StereoBus& bus, double hz) {
    for (std::vector<float>* ch : {&bus.left, &bus.right}) {
        Svf hp;
        hp.set(hz, 0.7071, sampleRate);
        for (float& s : *ch) s = float(hp.process(s, FilterMode::highpass));
    }
}

void scale(StereoBus& bus, double gain) {
    for (float& s : bus.left) s = float(s * gain);
    for (float& s : bus.right) s = float(s * gain);
}

// Short raised-cosine fades at both ends: the file starts and stops at zero.
void fadeEnds(StereoBus& bus, size_t fadeIn, size_t fadeOut) {
    const size_t n = bus.size();
    for (size_t i = 0; i < n; ++i) {
        double g = 1.0;
        if (i < fadeIn) g = 0.5 - 0.5 * std::cos(3.14159265358979 * double(i) / double(fadeIn));
        if (i + fadeOut >= n) g *= 0.5 - 0.5 * std::cos(3.14159265358979 * double(n - 1 - i) / double(fadeOut));
        bus.left[i] = float(bus.left[i] * g);
        bus.right[i] = float(bus.right[i] * g);
    }
}

constexpr double loudnessAim = 0.05;  // LU from the target: close enough to stop correcting
constexpr int maxLoudnessPasses = 6;
constexpr double maxGainStepDb = 12;

// One try at the master's gain: the mix at `gainDb` through the limiter into `out`.
struct Try {
    double gainDb, lufs;
};

Try limitedAt(const StereoBus& mix, double gainDb, double ceiling, StereoBus& out) {
    out = mix;
    scale(out, dbToGain(gainDb));
    limit(out, ceiling);
    return {gainDb, integratedLoudness(out)};
}

// The gain of the next try: where the line through the last two tries meets the target (the limiter
// gives back less than each dB it is given, the less the harder it works), or the whole miss after
// the first try; never more than 12 dB at a time, since a ceiling too low for the target flattens
// that line.
double nextGain(const Try& last, const Try* before, double target) {
    double slope = 1.0;
    if (before && std::fabs(last.gainDb - before->gainDb) > 1e-6) {
        slope = std::clamp((last.lufs - before->lufs) / (last.gainDb - before->gainDb), 0.05, 1.0);
    }
    return last.gainDb + std::clamp((target - last.lufs) / slope, -maxGainStepDb, maxGainStepDb);
}

// Brings the mix to the loudness target through the limiter. The limiter takes off loudness where it
// works, and more the lower its ceiling, so the result is measured and the gain corrected until the
// limited mix lands on the target (render is offline: a few passes are affordable). A ceiling that
// leaves no room for the target keeps the closest try. The ends are faded first, so what is
// measured is what is written.
Try master(const Song& song, StereoBus& mix) {
    const Master& m = song.master;
    masterHighpass(mix, m.highpass);
    fadeEnds(mix, size_t(0.005 * sampleRate), size_t(std::max(0.01, song.tail * 0.8) * sampleRate));
    const double ceiling = dbToGain(m.ceiling);
    const double unlimited = integratedLoudness(mix);
    StereoBus limited;
    if (m.target >= 0 || unlimited <= silentLevel) {
        const Try only = limitedAt(mix, m.gain, ceiling, limited);
        mix = std::move(limited);
        return only;
    }
    StereoBus best;
    Try bestTry{0, silentLevel}, last{0, 0};
    double gainDb = m.target - unlimited;  // exact where the limiter does not touch the mix
    for (int pass = 0; pass < maxLoudnessPasses; ++pass) {
        const Try now = limitedAt(mix, gainDb, ceiling, limited);
        if (pass == 0 || std::fabs(now.lufs - m.target) < std::fabs(bestTry.lufs - m.target)) {
            std::swap(best, limited);
            bestTry = now;
        }
        if (std::fabs(now.lufs - m.target) <= loudnessAim) break;
        gainDb = nextGain(now, pass > 0 ? &last : nullptr, m.target);
        last = now;
    }
    mix = std::move(best);
    return bestTry;
}

}  // namespace

Rendered renderSong(const Song& song) {
    const SongClock clock(song);
    MixBuses mix(size_t(clock.totalSamples(song.tail)));
    renderInstruments(song, clock, mix);
    applyEffects(song, clock, mix);
    const Try mastered = master(song, mix.dry);
    Rendered out;
    out.preLimiterGainDb = mastered.gainDb;
    out.loudnessLufs = mastered.lufs;
    out.audio = std::move(mix.dry);
    return out;
}

}  // namespace synth
