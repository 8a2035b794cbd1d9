/*
 * Implements the Song lookups, the interpolation of automation curves, and the conversion from
 * tempo and step grid to sample positions that the scheduler and the parser's length check use.
 */
#include "song.h"

#include <algorithm>
#include <cmath>

#include "content/tempo.h"

namespace synth {

double Automation::valueAt(double bar) const {
    if (points.empty()) return 0;
    if (bar <= points.front().bar) return points.front().value;
    if (bar >= points.back().bar) return points.back().value;
    // upper_bound finds the first point after bar; the early returns guarantee that it and the one
    // before it exist, and the parser makes point bars strictly rise, so the divisor is never
    // zero.
    auto hi = std::upper_bound(points.begin(), points.end(), bar,
                               [](double b, const AutoPoint& p) { return b < p.bar; });
    auto lo = hi - 1;
    double t = (bar - lo->bar) / (hi->bar - lo->bar);
    if (target == AutoTarget::cutoff) {  // equal steps in pitch, as the ear hears a sweep
        // e.g. 200 Hz to 800 Hz at t = 0.5 gives 400 Hz, not the linear 500.
        return lo->value * std::pow(hi->value / lo->value, t);
    }
    return lo->value + (hi->value - lo->value) * t;
}

int Song::findInstrument(const std::string& name) const {
    // Linear search; the first equal name wins, -1 when none.
    for (size_t i = 0; i < instruments.size(); ++i) {
        if (instruments[i].name == name) return int(i);
    }
    return -1;
}

int Song::findPattern(const std::string& name) const {
    for (size_t i = 0; i < patterns.size(); ++i) {
        if (patterns[i].name == name) return int(i);
    }
    return -1;
}

const Automation* Song::automation(int instrument, AutoTarget target) const {
    for (const Automation& a : automations) {
        if (a.instrument == instrument && a.target == target) return &a;
    }
    return nullptr;
}

SongClock::SongClock(const Song& song) : stepsPerBar(song.stepsPerBar) {
    double bpm = song.bpm > 0 ? song.bpm : double(showTempo::beatsPerMinute);
    int beats = song.beatsPerBar > 0 ? song.beatsPerBar : showTempo::beatsPerBar;
    // e.g. 120 BPM, 4 beats and 16 steps: 0.5 s × 4 / 16 × 44100 = 5512.5 samples per step.
    samplesPerStep = 60.0 / bpm * beats / stepsPerBar * sampleRate;
    bars = song.bars;
    // With bars 0 the song runs to the latest end bar of the arrangement; it stays 0 when the
    // arrangement is empty.
    if (bars == 0) {
        for (const ArrangeEntry& e : song.arrangement) bars = std::max(bars, e.endBar);
    }
}

// Rounded from the song start, so long songs do not drift.
int64_t SongClock::stepStart(int64_t globalStep) const {
    return int64_t(std::llround(double(globalStep) * samplesPerStep));
}

int64_t SongClock::totalSamples(double tail) const {
    // The tail in seconds is rounded to samples and added after the start of the bar past the last
    // one.
    return barStart(bars) + int64_t(std::llround(tail * sampleRate));
}

}  // namespace synth
