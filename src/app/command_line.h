// The player's options. Without any, the player shows the settings dialog and then plays the
// built-in show.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// What a run does, chosen by its output option; every other option has a meaning in some of these.
enum RunMode : uint8_t {
    MODE_PLAYBACK = 1,       // the show on the display (the default)
    MODE_RENDER_FRAME = 2,   // --render OUT.png --time SEC
    MODE_RENDER_RANGE = 4,   // --render DIR --from A --to B
    MODE_VIDEO = 8,          // --video OUT.mp4
    MODE_CONTACT_SHEET = 16, // --contact-sheet OUT.png
    MODE_DUMP_SHOW = 32,     // --dump-show DIR
    MODE_LIST_MODES = 64,    // --list-modes
    MODE_EDIT = 128,         // --edit [SHOW.show]: the authoring mode
};

struct Options {
    RunMode mode = MODE_PLAYBACK;
    bool help = false;
    bool sizeGiven = false;
    int width = 800, height = 600;
    bool windowed = false;
    std::string showDir;       // --show DIR
    std::string soundtrack;    // --soundtrack FILE; empty: look for vortelle.ogg
    std::string dumpShowDir;   // --dump-show DIR
    std::string renderOut;     // --render OUT.png or DIR
    bool timeGiven = false;
    double time = 0;           // --time SEC
    bool rangeGiven = false;   // --from or --to
    double from = 0, to = -1;  // --from A --to B; a negative `to`: the end of the show
    int fps = 60;
    std::string videoOut;          // --video OUT.mp4
    std::string contactSheetOut;   // --contact-sheet OUT.png
    double every = 1.0;            // --every SEC
    int columns = 16;              // --cols N
    double seek = 0;               // --seek SEC, before the end of the show
    bool loop = false;
    bool vsync = false;
    bool keepAspect = false;       // --aspect keep
    bool stats = false;
    bool listModes = false;
    bool edit = false;
    std::string editSource;        // --edit SHOW.show; empty: the checkout's show
};

// Parses argv and sets `mode`. On a bad argument, or an option that has no meaning in the run's
// mode, returns false with a message naming it in `error`. With --help nothing else is checked.
bool parseCommandLine(int argc, char** argv, Options& options, std::string& error);
// The --help text, from the same table of options the parser reads.
const char* usageText();
// Every option the parser accepts, as written on the command line ("--size", "-h").
std::vector<std::string> optionNames();
