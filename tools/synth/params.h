// The parameter tables that the song language reads: one row per name, with its field and range.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "instrument.h"

namespace synth {

struct Master {
    double gain = 0;             // dB before the limiter
    double target = -14;         // integrated loudness (LUFS) the mix is brought to; 0 disables
    double ceiling = -1.5;       // limiter ceiling, dBFS
    double reverbsize = 0.8;     // 0..1 room size
    double reverbdamp = 0.4;     // 0..1 high-frequency damping
    double reverbwidth = 1;      // 0..1 stereo width of the reverb
    double reverbgain = 1;       // return level
    double delaysteps = 3;       // delay time in steps (3 sixteenths = a dotted eighth)
    double delayfeedback = 0.4;  // 0..0.95
    double delaytone = 3000;     // Hz, low-pass in the delay loop
    double delaygain = 1;        // return level
    double duckattack = 0.004;   // s
    double duckrelease = 0.12;   // s, time constant
    double highpass = 25;        // Hz, master DC and rumble filter
};

// Sets one parameter from its text; returns an error message, empty on success.
std::string setInstrumentParam(Instrument& instrument, std::string_view name, std::string_view value);
std::string setMasterParam(Master& master, std::string_view name, std::string_view value);
// The range check of a numeric instrument setting, for values that reach it another way (automation
// curves): empty when `value` is in range, else the error that setting gives for it.
std::string checkInstrumentValue(std::string_view name, double value);

// Starts an instrument of the named kind (synth, kick, snare, clap, hat, openhat, tom, perc, shaker).
// Returns false for an unknown kind.
bool applyPreset(Instrument& instrument, std::string_view kind);

// Names for the documentation and for error messages.
std::vector<std::string> instrumentParamNames();
std::vector<std::string> presetNames();

}  // namespace synth
