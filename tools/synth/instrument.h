// An instrument is one named set of parameters. Synth voices and drum voices share the set: a drum
// kind is only a preset of these values (see presets in params.cpp).
#pragma once
#include <cstdint>
#include <string>

#include "filter.h"
#include "oscillator.h"

namespace synth {

enum class VoiceKind : uint8_t { synth, drum };

struct Instrument {
    std::string name;
    VoiceKind voice = VoiceKind::synth;

    // Level and routing.
    double gain = -6;        // dB
    double pan = 0;          // -1 left .. 1 right
    double reverb = 0;       // send level 0..1
    double delay = 0;        // send level 0..1
    double duck = 0;         // depth of the side-chain ducking 0..1
    double sidechain = 0;    // 1: this instrument's hits drive the ducking
    double swing = 0;        // fraction of a step that odd steps come late
    double transpose = 0;    // semitones

    // Oscillators.
    Wave wave = Wave::saw;
    double width = 0.5;      // pulse high fraction
    double detune = 0.3;     // supersaw spread 0..1
    Wave wave2 = Wave::saw;
    double mix2 = 0;         // level of the second oscillator 0..1
    double semi2 = 0;        // its offset, semitones
    double cents2 = 0;       // and cents
    double sub = 0;          // sine one octave down, level 0..1
    double noise = 0;        // white noise level 0..1

    // Amplitude envelope; `gate` shortens held notes (fraction of their length).
    double attack = 0.005, decay = 0.3, sustain = 0.7, release = 0.15;
    double gate = 1;

    // Filter with its own envelope (fenv in octaves added to the cut-off at full level).
    FilterMode filter = FilterMode::lowpass;
    double cutoff = 4000;    // Hz
    double resonance = 0;    // 0..1
    double keytrack = 0;     // 0..1: how far the cut-off follows the note
    double fenv = 0;
    double fattack = 0.005, fdecay = 0.3, fsustain = 0, frelease = 0.2;

    // Pitch envelope: semitones at the note start, decaying with time constant pitchdecay.
    double pitchenv = 0, pitchdecay = 0.05;

    // LFO (sine, free running on the song clock so repeated notes stay coherent).
    double lforate = 0;      // Hz
    double lfocutoff = 0;    // octaves
    double lfopitch = 0;     // semitones
    double lfoamp = 0;       // 0..1

    double drive = 0;        // tanh saturation amount, 0 = clean

    // Drum voice: a swept sine tone plus filtered noise and metallic squares.
    double pitch = 150;      // tone start, Hz
    double pitchend = 50;    // tone end, Hz
    double sweep = 0.04;     // time constant of the sweep, s
    double tone = 1;         // tone level 0..1
    double noisedecay = 0.1; // s (time constant)
    double bursts = 1;       // noise bursts 10 ms apart (a clap has several)
    double click = 0;        // 1 ms transient level
    double metal = 0;        // six inharmonic squares, for hats and bells
};

}  // namespace synth
