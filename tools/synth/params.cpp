/*
 * Maps the song language's parameter names onto fields of Instrument and Master through tables.
 * Each row holds a member pointer inside a variant and, for numbers, an inclusive range. setParam
 * finds the row by name, and a visitor chooses by the member's type: numbers are parsed and
 * range-checked, while choices are looked up by position in a list of names. Presets are strings
 * of name and value pairs fed back through setInstrumentParam, so they obey the same tables and
 * ranges. Errors come back as text, empty on success, often with a suggestion for a misspelt name.
 */
#include "params.h"

#include <array>
#include <charconv>
#include <sstream>
#include <variant>

#include "content/suggest.h"

namespace synth {

namespace {

// The alternative held decides how the value text is read: as a number or as one of a list of
// names.
template <class Owner>
using Field = std::variant<double Owner::*, Wave Owner::*, FilterMode Owner::*, VoiceKind Owner::*>;

template <class Owner>
struct ParamRow {
    std::string_view name;
    Field<Owner> field;
    // Used only by number fields; choice rows carry 0, 0.
    double lo, hi;
};

using I = Instrument;
const ParamRow<I> instrumentRows[] = {
    {"voice", &I::voice, 0, 0},
    {"gain", &I::gain, -80, 24}, {"pan", &I::pan, -1, 1}, {"reverb", &I::reverb, 0, 1},
    {"delay", &I::delay, 0, 1}, {"duck", &I::duck, 0, 1}, {"sidechain", &I::sidechain, 0, 1},
    {"swing", &I::swing, 0, 0.5}, {"transpose", &I::transpose, -48, 48},
    {"wave", &I::wave, 0, 0}, {"width", &I::width, 0.05, 0.95}, {"detune", &I::detune, 0, 1},
    {"wave2", &I::wave2, 0, 0}, {"mix2", &I::mix2, 0, 1}, {"semi2", &I::semi2, -24, 24},
    {"cents2", &I::cents2, -100, 100}, {"sub", &I::sub, 0, 1}, {"noise", &I::noise, 0, 1},
    {"attack", &I::attack, 0, 20}, {"decay", &I::decay, 0.001, 30}, {"sustain", &I::sustain, 0, 1},
    {"release", &I::release, 0, 30}, {"gate", &I::gate, 0.05, 1},
    {"filter", &I::filter, 0, 0}, {"cutoff", &I::cutoff, 20, 20000}, {"resonance", &I::resonance, 0, 1},
    {"keytrack", &I::keytrack, 0, 1}, {"fenv", &I::fenv, -10, 10}, {"fattack", &I::fattack, 0, 20},
    {"fdecay", &I::fdecay, 0.001, 30}, {"fsustain", &I::fsustain, 0, 1}, {"frelease", &I::frelease, 0, 30},
    {"pitchenv", &I::pitchenv, -48, 48}, {"pitchdecay", &I::pitchdecay, 0.001, 5},
    {"lforate", &I::lforate, 0, 40}, {"lfocutoff", &I::lfocutoff, 0, 8}, {"lfopitch", &I::lfopitch, 0, 12},
    {"lfoamp", &I::lfoamp, 0, 1}, {"drive", &I::drive, 0, 20},
    {"pitch", &I::pitch, 10, 15000}, {"pitchend", &I::pitchend, 10, 15000}, {"sweep", &I::sweep, 0.001, 2},
    {"tone", &I::tone, 0, 1}, {"noisedecay", &I::noisedecay, 0.001, 5}, {"bursts", &I::bursts, 1, 8},
    {"click", &I::click, 0, 1}, {"metal", &I::metal, 0, 1},
};

using M = Master;
const ParamRow<M> masterRows[] = {
    {"gain", &M::gain, -40, 24}, {"target", &M::target, -40, 0}, {"ceiling", &M::ceiling, -20, 0},
    {"reverbsize", &M::reverbsize, 0, 1}, {"reverbdamp", &M::reverbdamp, 0, 1},
    {"reverbwidth", &M::reverbwidth, 0, 1}, {"reverbgain", &M::reverbgain, 0, 4},
    {"delaysteps", &M::delaysteps, 0.25, 32}, {"delayfeedback", &M::delayfeedback, 0, 0.95},
    {"delaytone", &M::delaytone, 200, 20000}, {"delaygain", &M::delaygain, 0, 4},
    {"duckattack", &M::duckattack, 0.0005, 0.1}, {"duckrelease", &M::duckrelease, 0.01, 2},
    {"highpass", &M::highpass, 5, 200},
};

// setChoice turns the i-th name into enumerator i, so each list must keep its enumeration's order:
// "saw", at index 1, becomes Wave(1).
constexpr std::array waveNames = {"sine", "saw", "pulse", "triangle", "noise", "supersaw"};
constexpr std::array filterNames = {"lowpass", "bandpass", "highpass", "off"};
constexpr std::array voiceNames = {"synth", "drum"};

// The match is exact and case-sensitive; on failure the message lists every name and then a
// suggestion.
template <class E, size_t N>
std::string setChoice(E& out, std::string_view value, const std::array<const char*, N>& names) {
    for (size_t i = 0; i < N; ++i) {
        if (value == names[i]) {
            out = E(i);
            return {};
        }
    }
    std::string msg = "expected one of:";
    for (const char* n : names) msg += std::string(" ") + n;
    return msg + ", " + suggest::foundSuggesting(value, std::vector<std::string>(names.begin(), names.end()));
}

// Written so that NaN, which from_chars reads from "nan", lies outside every range.
std::string rangeError(double v, double lo, double hi) {
    // Both bounds are inclusive, so "width 0.05" and "width 0.95" are accepted.
    if (v >= lo && v <= hi) return {};
    std::ostringstream s;
    s << "value " << v << " outside " << lo << " .. " << hi;
    return s.str();
}

std::string setNumber(double& out, std::string_view value, double lo, double hi) {
    double v = 0;
    // from_chars skips no whitespace and takes no leading '+', and the whole text must be
    // consumed: "1.5x" stops at the 'x' and is refused as not a number.
    auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), v);
    if (ec != std::errc() || end != value.data() + value.size()) return "expected a number";
    std::string error = rangeError(v, lo, hi);
    // The field is written only when in range, so a refused value leaves the earlier setting in
    // place.
    if (error.empty()) out = v;
    return error;
}

template <class Owner, size_t N>
std::vector<std::string> namesOf(const ParamRow<Owner> (&rows)[N]) {
    std::vector<std::string> out;
    for (const ParamRow<Owner>& row : rows) out.emplace_back(row.name);
    return out;
}

template <class Owner, size_t N>
std::string setParam(Owner& owner, const ParamRow<Owner> (&rows)[N], std::string_view name,
                     std::string_view value) {
    // A linear scan; the first row with the name is used.
    for (const ParamRow<Owner>& row : rows) {
        if (row.name != name) continue;
        // Holds references to the owner, the row and the text, so that each overload can reach the
        // range and the target object.
        struct Visitor {
            Owner& o;
            const ParamRow<Owner>& r;
            std::string_view v;
            std::string operator()(double Owner::*f) const { return setNumber(o.*f, v, r.lo, r.hi); }
            std::string operator()(Wave Owner::*f) const { return setChoice(o.*f, v, waveNames); }
            std::string operator()(FilterMode Owner::*f) const { return setChoice(o.*f, v, filterNames); }
            std::string operator()(VoiceKind Owner::*f) const { return setChoice(o.*f, v, voiceNames); }
        };
        return std::visit(Visitor{owner, row, value}, row.field);
    }
    // Reached only when no row has the name.
    return "unknown parameter '" + std::string(name) + "'" + suggest::didYouMean(name, namesOf(rows));
}

// Each kind is written in the song language's own words, so a preset reads like an instrument block.
struct Preset {
    std::string_view kind;
    std::string_view params;
};
// "synth" has no words, so it leaves the instrument's values unchanged and still counts as a known
// kind.
const Preset presets[] = {
    {"synth", ""},
    {"kick", "voice drum pitch 170 pitchend 46 sweep 0.035 decay 0.42 tone 1 noise 0 click 0.35 "
             "drive 1.2 filter off"},
    {"snare", "voice drum pitch 240 pitchend 175 sweep 0.02 decay 0.09 tone 0.45 noise 0.8 "
              "noisedecay 0.09 filter highpass cutoff 900 resonance 0.1 click 0.2"},
    {"clap", "voice drum tone 0 noise 1 noisedecay 0.12 bursts 4 filter bandpass cutoff 1300 "
             "resonance 0.25"},
    {"hat", "voice drum tone 0 noise 0.6 metal 0.7 noisedecay 0.035 pitch 400 filter highpass "
            "cutoff 7500 resonance 0.15"},
    {"openhat", "voice drum tone 0 noise 0.6 metal 0.7 noisedecay 0.22 pitch 400 filter highpass "
                "cutoff 7000 resonance 0.15"},
    {"tom", "voice drum pitch 180 pitchend 110 sweep 0.08 decay 0.25 tone 1 noise 0.15 "
            "noisedecay 0.03 filter lowpass cutoff 3000"},
    {"perc", "voice drum pitch 820 pitchend 780 sweep 0.01 decay 0.05 tone 1 noise 0.2 "
             "noisedecay 0.01 filter bandpass cutoff 2500"},
    {"shaker", "voice drum tone 0 noise 1 noisedecay 0.045 filter bandpass cutoff 6000 "
               "resonance 0.3"},
};

}  // namespace

std::string setInstrumentParam(Instrument& instrument, std::string_view name, std::string_view value) {
    return setParam(instrument, instrumentRows, name, value);
}

std::string setMasterParam(Master& master, std::string_view name, std::string_view value) {
    return setParam(master, masterRows, name, value);
}

std::string checkInstrumentValue(std::string_view name, double value) {
    for (const ParamRow<I>& row : instrumentRows) {
        // Only number rows match; a choice such as "wave" falls through to "unknown parameter",
        // and that message carries no suggestion, unlike setParam's.
        if (row.name == name && std::holds_alternative<double I::*>(row.field)) return rangeError(value, row.lo, row.hi);
    }
    return "unknown parameter '" + std::string(name) + "'";
}

bool applyPreset(Instrument& instrument, std::string_view kind) {
    for (const Preset& p : presets) {
        if (p.kind != kind) continue;
        std::istringstream words{std::string(p.params)};
        std::string key, value;
        // Words are read in pairs; the first pair that fails returns false, with the pairs before
        // it already applied.
        while (words >> key >> value) {
            if (!setInstrumentParam(instrument, key, value).empty()) return false;
        }
        return true;
    }
    return false;
}

// Lists the names in table order, the same list setParam offers suggestions from.
std::vector<std::string> instrumentParamNames() { return namesOf(instrumentRows); }

// Lists the kinds in table order, "synth" first.
std::vector<std::string> presetNames() {
    std::vector<std::string> out;
    for (const Preset& p : presets) out.emplace_back(p.kind);
    return out;
}

}  // namespace synth
