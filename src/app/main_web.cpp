// Program entry in the browser. The page passes what its address asks for: ?show=URL as --show DIR
// once it has fetched the tables into DIR, ?time=SEC as --time SEC (with --size WxH, the canvas's
// size), ?stats as --stats, ?hashes as --slot-hashes (texture_hash.h's line for every texture).
// Without any, the start screen (the settings dialog, drawn by the page), then the show; the main
// loop runs on the browser's animation frames and main returns at once.
#include <cstdio>
#include <cstring>
#include <string>

#include "app/command_line.h"
#include "app/number_option.h"
#include "app/playback.h"
#include "app/shell.h"
#include "app/show_choice.h"
#include "app/slot_hashes.h"
#include "app/soundtrack.h"
#include "app/still_frame.h"
#include "render/device.h"

namespace {

struct WebOptions {
    std::string showDir;
    bool timeGiven = false;
    double time = 0;
    int width = 800, height = 600;
    bool stats = false;
    bool slotHashes = false;
};

using Apply = bool (*)(WebOptions& o, const char* text, std::string& error);
struct WebOption {
    const char* name;
    bool takesValue;
    Apply apply;
};
const WebOption OPTIONS[] = {
    {"--show", true, [](WebOptions& o, const char* text, std::string&) { return o.showDir = text, true; }},
    {"--time", true,
     [](WebOptions& o, const char* text, std::string& e) {
         return o.timeGiven = parseNumber("--time", text, SHOW_TIME_RANGE, o.time, e);
     }},
    {"--size", true,
     [](WebOptions& o, const char* text, std::string& e) { return parseSize("--size", text, o.width, o.height, e); }},
    {"--stats", false, [](WebOptions& o, const char*, std::string&) { return o.stats = true; }},
    {"--slot-hashes", false, [](WebOptions& o, const char*, std::string&) { return o.slotHashes = true; }},
};

bool parseWebOptions(int argc, char** argv, WebOptions& o, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        const WebOption* option = nullptr;
        for (const WebOption& row : OPTIONS)
            if (!std::strcmp(row.name, argv[i])) option = &row;
        if (!option) {
            error = std::string("unknown option '") + argv[i] + "'";
            return false;
        }
        const char* text = nullptr;
        if (option->takesValue) {
            if (i + 1 >= argc) {
                error = std::string(option->name) + " needs a value";
                return false;
            }
            text = argv[++i];
        }
        if (!option->apply(o, text, error)) return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    WebOptions options;
    std::string error;
    if (!parseWebOptions(argc, argv, options, error) || !chooseShow(options.showDir, error)) {
        std::fprintf(stderr, "vortelle: %s\n", error.c_str());
        return 2;
    }
    if (options.slotHashes) return printSlotHashes(DisplaySettings{}.width, DisplaySettings{}.height);
    if (options.timeGiven) return showStillFrame(options.time, Options{}.fps, options.width, options.height);
    // The page keeps the canvas at 4:3; full screen letterboxes the picture instead of stretching it.
    setKeepAspect(true);
    setPlaybackOptions(PlaybackOptions{.stats = options.stats});
    return runShow(SoundtrackSource{"", options.showDir, argv[0]});
}
