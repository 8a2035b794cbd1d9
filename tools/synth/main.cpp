// synth: renders a song to Ogg Vorbis or WAV, or prints the figures of its mix.
//   synth render SONG -o OUT.ogg|OUT.wav [--wav OUT.wav] [--free-tempo]
//   synth figures SONG [--free-tempo]
// Exit codes: 0 success, 2 bad arguments (an output that cannot be named or placed, or that is the
// song or the other output) or a bad song (with its line), 1 other failures (an output that cannot
// be written; nothing is left under its name).
#include <chrono>
#include <cmath>
#include <iostream>
#include <string>
#include <vector>

#include "content/suggest.h"
#include "encode.h"
#include "figures.h"
#include "loudness.h"
#include "output_file.h"
#include "platform/file_identity.h"
#include "song_parser.h"

using namespace synth;

namespace {

struct Options {
    std::string command, song, out, wav;
    AudioFormat outFormat = AudioFormat::ogg;
    bool freeTempo = false;
    bool help = false;
};

constexpr const char* usage =
    "usage: synth render SONG -o OUT.ogg|OUT.wav [--wav OUT.wav] [--free-tempo]\n"
    "       synth figures SONG [--free-tempo]\n"
    "       synth --help\n"
    "render writes the song as Ogg Vorbis or WAV, as the name of -o says (--wav writes a WAV beside it);\n"
    "figures prints its duration, peaks and loudness and exits 1 when a target is missed.\n"
    "--free-tempo renders a song whose tempo is not the show's. The song language: docs/song-language.md\n";

const std::vector<std::string> commands{"render", "figures"};

// The options after the song: each either names a file (render's outputs) or is a switch.
struct OptionRow {
    const char* name;
    std::string Options::*file;  // null for a switch
    bool Options::*flag;         // null for a file
};
const OptionRow OPTIONS[] = {
    {"-o", &Options::out, nullptr},
    {"--wav", &Options::wav, nullptr},
    {"--free-tempo", nullptr, &Options::freeTempo},
    {"--help", nullptr, &Options::help},
};

const OptionRow* findOption(const std::string& name) {
    for (const OptionRow& row : OPTIONS)
        if (name == row.name) return &row;
    return nullptr;
}

std::vector<std::string> optionNames() {
    std::vector<std::string> names;
    for (const OptionRow& row : OPTIONS) names.emplace_back(row.name);
    return names;
}

// Empty when the arguments make a run (or ask for help); else what is wrong with them.
std::string parseArgs(const std::vector<std::string>& args, Options& o) {
    for (const std::string& a : args) o.help = o.help || a == "--help" || a == "-h";
    if (o.help) return {};
    if (args.empty()) return "no command";
    o.command = args[0];
    if (o.command != "render" && o.command != "figures")
        return "unknown command '" + o.command + "'" + suggest::didYouMean(o.command, commands);
    if (args.size() < 2 || args[1].starts_with("-")) return o.command + " needs a song";
    o.song = args[1];
    for (size_t i = 2; i < args.size(); ++i) {
        const std::string& a = args[i];
        const OptionRow* row = findOption(a);
        if (!row) return "unknown option '" + a + "'" + suggest::didYouMean(a, optionNames());
        if (row->flag) {
            o.*row->flag = true;
            continue;
        }
        if (o.command == "figures") return "figures writes no file; " + a + " is for render";
        if (i + 1 >= args.size()) return a + " needs a file name";
        o.*row->file = args[++i];
    }
    if (o.command == "render" && o.out.empty()) return "render needs -o OUT.ogg or -o OUT.wav";
    return {};
}

// The outputs' formats and folders, and that none is the song or the other output: all refused
// before any work, since an output written over the song would destroy it and two outputs in one
// file keep only the last. Empty when the outputs can be written.
std::string checkOutputs(Options& o) {
    if (o.out.empty()) return {};
    for (const std::string* out : {&o.out, &o.wav}) {
        if (!out->empty() && sameFile(*out, o.song)) return *out + " is the song being read; write to another file";
    }
    if (!o.wav.empty() && sameFile(o.out, o.wav)) return "-o " + o.out + " and --wav " + o.wav + " are the same file";
    if (std::string e = formatOfName(o.out, AudioFormat::ogg, o.outFormat); !e.empty()) return "-o " + o.out + ": " + e;
    if (!o.wav.empty()) {
        AudioFormat wav = AudioFormat::wav;
        const std::string e = formatOfName(o.wav, AudioFormat::wav, wav);
        if (!e.empty() || wav != AudioFormat::wav) return "--wav " + o.wav + ": --wav writes WAV; end the name in .wav";
    }
    for (const std::string* out : {&o.out, &o.wav}) {
        if (out->empty()) continue;
        if (std::string e = checkWritable(*out); !e.empty()) return e;
    }
    return {};
}

std::string write(const Rendered& r, const std::string& title, AudioFormat format, const std::string& path) {
    return format == AudioFormat::ogg ? writeOgg(r.audio, path, title) : writeWav(r.audio, path);
}

// The loudness target is met within its tolerance unless the ceiling leaves no room for it.
void warnOfMissedTarget(const Options& o, const Song& song, const Rendered& r) {
    const double target = song.master.target;
    const bool missed = std::fabs(r.loudnessLufs - target) > loudnessTolerance;
    if (target >= 0 || r.loudnessLufs <= silentLevel || !missed) return;
    std::cerr << "synth: warning: " << o.song << " comes out at " << std::round(r.loudnessLufs * 10) / 10
              << " LUFS, not its target " << target << " LUFS: the ceiling " << song.master.ceiling
              << " dBFS leaves no room for it\n";
}

int run(const Options& o) {
    Song song = loadSong(o.song, o.freeTempo ? TempoRule::any : TempoRule::show);
    auto t0 = std::chrono::steady_clock::now();
    Rendered r = renderSong(song);
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    warnOfMissedTarget(o, song, r);
    if (o.command == "figures") {
        Figures f = measure(song, r.audio, seconds);
        printFigures(std::cout, f);
        return targetMisses(f).empty() ? 0 : 1;
    }
    std::string err = write(r, song.title, o.outFormat, o.out);
    if (err.empty() && !o.wav.empty()) err = write(r, song.title, AudioFormat::wav, o.wav);
    if (!err.empty()) {
        std::cerr << "synth: " << err << "\n";
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    if (const std::string bad = parseArgs(std::vector<std::string>(argv + 1, argv + argc), o); !bad.empty()) {
        std::cerr << "synth: " << bad << "\n" << usage;
        return 2;
    }
    if (o.help) {
        std::cout << usage;
        return 0;
    }
    if (const std::string bad = checkOutputs(o); !bad.empty()) {
        std::cerr << "synth: " << bad << "\n";
        return 2;
    }
    try {
        return run(o);
    } catch (const SongError& e) {
        std::cerr << e.what() << "\n";
        return 2;
    }
}
