// One note of one instrument, rendered from its start to the end of its release into a stereo bus.
// Synth and drum voices both write before pan and level, which the mixer applies per instrument.
#pragma once
#include <cstdint>
#include <vector>

#include "instrument.h"
#include "song.h"

namespace synth {

struct StereoBus {
    std::vector<float> left, right;

    explicit StereoBus(size_t samples = 0) : left(samples, 0.0f), right(samples, 0.0f) {}
    size_t size() const { return left.size(); }
};

struct NoteRequest {
    int64_t start = 0;        // first sample in the bus
    int64_t gateSamples = 0;  // how long the note is held
    double pitch = 69;        // MIDI note number (69 is A4, 440 Hz); drums ignore it
    double velocity = 0.8;    // 0..1
    uint32_t seed = 1;        // noise and supersaw phases
};

// Curves the voice follows while it sounds; null when the instrument's own value holds.
struct VoiceCurves {
    const Automation* cutoff = nullptr;
    const Automation* resonance = nullptr;
    double samplesPerBar = 84672;
};

// Both return the number of samples written from `start` (the voice's whole length).
int64_t renderSynthVoice(const Instrument& inst, const NoteRequest& note, const VoiceCurves& curves,
                         StereoBus& bus);
int64_t renderDrumVoice(const Instrument& inst, const NoteRequest& note, StereoBus& bus);

inline int64_t renderVoice(const Instrument& inst, const NoteRequest& note, const VoiceCurves& curves,
                           StereoBus& bus) {
    return inst.voice == VoiceKind::drum ? renderDrumVoice(inst, note, bus)
                                         : renderSynthVoice(inst, note, curves, bus);
}

double midiToHz(double note);
// Soft saturation normalised so that full scale stays full scale; `drive` 0 is clean.
double saturate(double x, double drive);

}  // namespace synth
