// synth: renders a song to Ogg Vorbis (and optionally WAV), or prints the figures of its mix.
//   synth render SONG -o OUT.ogg [--wav OUT.wav] [--free-tempo]
//   synth figures SONG [--free-tempo]
// Exit codes: 0 success, 2 bad arguments (an output that is the song or the other output) or a bad
// song (with its line), 1 other failures (an output that cannot be written; nothing is left under
// its name).
#include <chrono>
#include <iostream>
#include <string>
#include <vector>

#include "content/tempo.h"
#include "encode.h"
#include "figures.h"
#include "platform/file_identity.h"
#include "song_parser.h"

using namespace synth;

namespace {

struct Options {
    std::string command, song, ogg, wav;
    bool freeTempo = false;
};

constexpr const char* usage =
    "usage: synth render SONG -o OUT.ogg [--wav OUT.wav] [--free-tempo]\n"
    "       synth figures SONG [--free-tempo]\n";

bool parseArgs(int argc, char** argv, Options& o) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() < 2) return false;
    o.command = args[0];
    o.song = args[1];
    for (size_t i = 2; i < args.size(); ++i) {
        bool hasValue = i + 1 < args.size();
        if (args[i] == "-o" && hasValue) o.ogg = args[++i];
        else if (args[i] == "--wav" && hasValue) o.wav = args[++i];
        else if (args[i] == "--free-tempo") o.freeTempo = true;
        else return false;
    }
    if (o.command == "render") return !o.ogg.empty();
    return o.command == "figures";
}

// An output written over the song would destroy it, and two outputs in one file keep only the last;
// both are refused before any work. Empty when the names are apart.
std::string outputClash(const Options& o) {
    for (const std::string* out : {&o.ogg, &o.wav}) {
        if (!out->empty() && sameFile(*out, o.song)) return *out + " is the song being read; write to another file";
    }
    if (!o.ogg.empty() && !o.wav.empty() && sameFile(o.ogg, o.wav))
        return "-o " + o.ogg + " and --wav " + o.wav + " are the same file";
    return {};
}

// The soundtrack must keep the show's tempo; a song that names another one is refused.
bool tempoAgrees(const Song& song) {
    bool bpm = song.bpm == 0 || song.bpm == showTempo::beatsPerMinute;
    bool meter = song.beatsPerBar == 0 || song.beatsPerBar == showTempo::beatsPerBar;
    return bpm && meter;
}

int run(const Options& o) {
    Song song = loadSong(o.song);
    if (!o.freeTempo && !tempoAgrees(song)) {
        std::cerr << o.song << ": tempo differs from the show's " << showTempo::beatsPerMinute << " BPM "
                  << showTempo::beatsPerBar << "/4 (src/content/tempo.h); use --free-tempo for other songs\n";
        return 2;
    }
    auto t0 = std::chrono::steady_clock::now();
    Rendered r = renderSong(song);
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    if (o.command == "figures") {
        Figures f = measure(song, r.audio, seconds);
        printFigures(std::cout, f);
        return targetMisses(f).empty() ? 0 : 1;
    }
    std::string err = writeOgg(r.audio, o.ogg);
    if (err.empty() && !o.wav.empty()) err = writeWav(r.audio, o.wav);
    if (!err.empty()) {
        std::cerr << "synth: " << err << "\n";
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    if (!parseArgs(argc, argv, o)) {
        std::cerr << usage;
        return 2;
    }
    if (const std::string clash = outputClash(o); !clash.empty()) {
        std::cerr << "synth: " << clash << "\n";
        return 2;
    }
    try {
        return run(o);
    } catch (const SongError& e) {
        std::cerr << e.what() << "\n";
        return 2;
    }
}
