// The player's options. Without any, the program behaves exactly as the show always did: the
// settings dialog first.
#pragma once
#include <string>

struct Options {
    bool help = false;
    bool sizeGiven = false;
    int width = 800, height = 600;
    bool windowed = false;
    std::string showDir;       // --show DIR
    std::string dumpShowDir;   // --dump-show DIR
    std::string renderOut;     // --render OUT.png or DIR
    bool timeGiven = false;
    double time = 0;           // --time SEC
    bool rangeGiven = false;
    double from = 0, to = 0;   // --from A --to B
    int fps = 60;
    std::string videoOut;          // --video OUT.mp4
    std::string contactSheetOut;   // --contact-sheet OUT.png
    double every = 1.0;            // --every SEC
    int columns = 16;              // --cols N
    double seek = 0;               // --seek SEC
    bool loop = false;
    bool vsync = false;
    bool keepAspect = false;       // --aspect keep
    bool stats = false;
    bool listModes = false;
};

// Parses argv. On a bad argument returns false with a message naming it in `error`.
bool parseCommandLine(int argc, char** argv, Options& options, std::string& error);
const char* usageText();
