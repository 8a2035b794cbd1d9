// A song as the parser leaves it: instruments, patterns on a step grid, the arrangement of patterns
// per bar, and automation curves over bars.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "instrument.h"
#include "params.h"

namespace synth {

inline constexpr double sampleRate = 44100.0;

struct PatternNote {
    int instrument = 0;    // index into Song::instruments
    int step = 0;          // first step inside the pattern
    int length = 1;        // steps
    int pitch = -1;        // MIDI note number; -1 for a drum hit
    double velocity = 0.8; // 0..1
};

struct Pattern {
    std::string name;
    int steps = 16;
    std::vector<PatternNote> notes;
};

// Patterns that play in bars [firstBar, endBar). A pattern of N bars plays its bar (bar mod N), so a
// four-bar progression stays in step however the arrangement cuts it.
struct ArrangeEntry {
    int firstBar = 0;
    int endBar = 1;
    std::vector<int> patterns;  // indices into Song::patterns
    int line = 0;
    int endColumn = 0;          // where the bar that ends the entry is written, for messages
};

enum class AutoTarget : uint8_t { cutoff, volume, resonance, reverb };

struct AutoPoint {
    double bar;
    double value;
};

// Piecewise linear over bars (cut-off interpolates in octaves); holds its end values outside.
struct Automation {
    int instrument = 0;
    AutoTarget target = AutoTarget::cutoff;
    std::vector<AutoPoint> points;

    double valueAt(double bar) const;
};

struct Section {
    int bar = 0;
    std::string name;
};

struct Song {
    std::string title;        // the Ogg's TITLE: the 'title' line, else the file's name without extension
    double bpm = 0;           // 0 until a tempo line; the renderer then uses the show's tempo
    int beatsPerBar = 0;
    int stepsPerBar = 16;
    int bars = 0;             // 0: up to the end of the last arrangement entry
    double tail = 0.3;        // seconds after the last bar, faded out
    Master master;
    std::vector<Instrument> instruments;
    std::vector<Pattern> patterns;
    std::vector<ArrangeEntry> arrangement;
    std::vector<Automation> automations;
    std::vector<Section> sections;

    int findInstrument(const std::string& name) const;
    int findPattern(const std::string& name) const;
    const Automation* automation(int instrument, AutoTarget target) const;
};

// The song's clock in samples, from its tempo (or the show's when the song names none).
struct SongClock {
    double samplesPerStep = 0;
    int stepsPerBar = 16;
    int bars = 0;

    explicit SongClock(const Song& song);
    double barSeconds() const { return samplesPerStep * stepsPerBar / sampleRate; }
    int64_t stepStart(int64_t globalStep) const;
    int64_t barStart(int bar) const { return stepStart(int64_t(bar) * stepsPerBar); }
    int64_t totalSamples(double tail) const;
};

}  // namespace synth
