#include "app/command_line.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "app/number_option.h"
#include "app/shell.h"
#include "app/video.h"

namespace {

// WIDTHxHEIGHT, each 1 to 8192; strtol rather than %d, whose overflow is undefined.
bool parseSize(const char* text, int& width, int& height) {
    auto side = [](const char*& p, int& out) {
        if (*p < '0' || *p > '9') return false;
        char* end = nullptr;
        errno = 0;
        const long v = std::strtol(p, &end, 10);
        if (errno == ERANGE || v < 1 || v > 8192) return false;
        out = static_cast<int>(v);
        p = end;
        return true;
    };
    const char* p = text;
    if (!side(p, width) || (*p != 'x' && *p != 'X')) return false;
    ++p;
    return side(p, height) && *p == '\0';
}

// Every numeric option, with the range it accepts and where its value goes.
struct NumberOption {
    const char* name;
    NumberRange range;
    void (*store)(Options& o, double value);
};

constexpr NumberRange EVERY_RANGE{0.05, SHOW_LENGTH_MS / 1000.0, false, " seconds"};
constexpr NumberRange COLUMNS_RANGE{1, 256, true, ""};

const NumberOption NUMBER_OPTIONS[] = {
    {"--time", SHOW_TIME_RANGE, [](Options& o, double v) { o.time = v, o.timeGiven = true; }},
    {"--from", SHOW_TIME_RANGE, [](Options& o, double v) { o.from = v, o.rangeGiven = true; }},
    {"--to", SHOW_TIME_RANGE, [](Options& o, double v) { o.to = v, o.rangeGiven = true; }},
    {"--seek", SHOW_TIME_RANGE, [](Options& o, double v) { o.seek = v; }},
    {"--every", EVERY_RANGE, [](Options& o, double v) { o.every = v; }},
    {"--fps", FRAME_RATE_RANGE, [](Options& o, double v) { o.fps = static_cast<int>(v); }},
    {"--cols", COLUMNS_RANGE, [](Options& o, double v) { o.columns = static_cast<int>(v); }},
};

const NumberOption* findNumberOption(const char* name) {
    for (const NumberOption& n : NUMBER_OPTIONS)
        if (!std::strcmp(n.name, name)) return &n;
    return nullptr;
}

bool parseNumberOption(const NumberOption& n, const char* text, Options& o, std::string& error) {
    double value = 0;
    if (!parseNumber(n.name, text, n.range, value, error)) return false;
    n.store(o, value);
    return true;
}

}  // namespace

const char* usageText() {
    return "usage: vortelle [options]\n"
           "  (no options)             settings dialog, then the show\n"
           "  --size WxH               start at once with this back-buffer size\n"
           "  --windowed               start at once in a window\n"
           "  --show DIR               play the raw tables in DIR instead of the built-in show\n"
           "  --dump-show DIR          write the built-in show's raw tables into DIR and exit\n"
           "  --render OUT.png --time SEC [--size WxH] [--fps N]\n"
           "                           render one frame offscreen as PNG\n"
           "  --render DIR --from A --to B [--fps N] [--size WxH]\n"
           "                           render a range of frames as numbered PNGs\n"
           "  --video OUT.mp4 [--fps N] [--size WxH] [--from A --to B]\n"
           "                           the show (or a stretch of it) with its soundtrack, through ffmpeg\n"
           "  --contact-sheet OUT.png [--every SEC] [--cols N] [--size WxH] [--from A --to B]\n"
           "                           frames every SEC seconds in a labelled grid\n"
           "  --seek SEC               start the show at SEC\n"
           "  --loop                   play the show again when it ends\n"
           "  --vsync                  present in step with the display's retrace\n"
           "  --aspect keep            letterbox the 4:3 picture instead of stretching it\n"
           "  --stats                  frame time, frames per second and audio drift on stderr\n"
           "  --list-modes             the display modes the settings dialog offers\n"
           "  --help                   this text\n";
}

bool parseCommandLine(int argc, char** argv, Options& o, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        auto value = [&](const char*& out) {
            if (i + 1 >= argc) {
                error = std::string(arg) + " needs a value";
                return false;
            }
            out = argv[++i];
            return true;
        };
        const char* text = nullptr;
        if (const NumberOption* n = findNumberOption(arg)) {
            if (!value(text) || !parseNumberOption(*n, text, o, error)) return false;
        } else if (!std::strcmp(arg, "--help") || !std::strcmp(arg, "-h")) {
            o.help = true;
        } else if (!std::strcmp(arg, "--windowed")) {
            o.windowed = true;
        } else if (!std::strcmp(arg, "--size")) {
            if (!value(text)) return false;
            if (!parseSize(text, o.width, o.height)) {
                error = std::string("--size: '") + text + "' is not WIDTHxHEIGHT (1-8192 each)";
                return false;
            }
            o.sizeGiven = true;
        } else if (!std::strcmp(arg, "--show")) {
            if (!value(text)) return false;
            o.showDir = text;
        } else if (!std::strcmp(arg, "--dump-show")) {
            if (!value(text)) return false;
            o.dumpShowDir = text;
        } else if (!std::strcmp(arg, "--render")) {
            if (!value(text)) return false;
            o.renderOut = text;
        } else if (!std::strcmp(arg, "--video")) {
            if (!value(text)) return false;
            if (!videoContainerFor(text)) {
                error = std::string("--video: '") + text + "' does not name a video file; end it in " + videoExtensionList();
                return false;
            }
            o.videoOut = text;
        } else if (!std::strcmp(arg, "--contact-sheet")) {
            if (!value(text)) return false;
            o.contactSheetOut = text;
        } else if (!std::strcmp(arg, "--aspect")) {
            if (!value(text)) return false;
            if (std::strcmp(text, "keep") && std::strcmp(text, "stretch")) {
                error = std::string("--aspect: '") + text + "' is not keep or stretch";
                return false;
            }
            o.keepAspect = !std::strcmp(text, "keep");
        } else if (!std::strcmp(arg, "--loop")) {
            o.loop = true;
        } else if (!std::strcmp(arg, "--vsync")) {
            o.vsync = true;
        } else if (!std::strcmp(arg, "--stats")) {
            o.stats = true;
        } else if (!std::strcmp(arg, "--list-modes")) {
            o.listModes = true;
        } else {
            error = std::string("unknown option '") + arg + "'";
            return false;
        }
    }
    const int outputs = !o.renderOut.empty() + !o.videoOut.empty() + !o.contactSheetOut.empty() + !o.dumpShowDir.empty();
    if (outputs > 1) {
        error = "--render, --video, --contact-sheet and --dump-show are separate runs: give one of them";
        return false;
    }
    if (!o.renderOut.empty() && !o.timeGiven && !o.rangeGiven) {
        error = "--render needs --time SEC (one frame) or --from A --to B (a range)";
        return false;
    }
    if (o.rangeGiven && o.to < o.from) {
        error = "--from/--to: need 0 <= A <= B";
        return false;
    }
    if (o.timeGiven && o.renderOut.empty()) {
        error = "--time goes with --render";
        return false;
    }
    if (o.rangeGiven && o.renderOut.empty() && o.videoOut.empty() && o.contactSheetOut.empty()) {
        error = "--from and --to go with --render, --video or --contact-sheet";
        return false;
    }
    return true;
}
