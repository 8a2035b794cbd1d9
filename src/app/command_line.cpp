#include "app/command_line.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

bool parseSize(const char* text, int& width, int& height) {
    char x = 0;
    char extra = 0;
    return std::sscanf(text, "%d%c%d%c", &width, &x, &height, &extra) == 3 && (x == 'x' || x == 'X') && width > 0 &&
           height > 0 && width <= 8192 && height <= 8192;
}

bool parseNumber(const char* text, double& value) {
    char* end = nullptr;
    errno = 0;
    value = std::strtod(text, &end);
    return end != text && *end == '\0' && errno == 0;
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
           "  --contact-sheet OUT.png [--every SEC] [--cols N] [--size WxH]\n"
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
        auto number = [&](double& out) {
            const char* text = nullptr;
            if (!value(text)) return false;
            if (!parseNumber(text, out)) {
                error = std::string(arg) + ": '" + text + "' is not a number";
                return false;
            }
            return true;
        };
        const char* text = nullptr;
        if (!std::strcmp(arg, "--help") || !std::strcmp(arg, "-h")) {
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
        } else if (!std::strcmp(arg, "--time")) {
            if (!number(o.time)) return false;
            o.timeGiven = true;
        } else if (!std::strcmp(arg, "--from")) {
            if (!number(o.from)) return false;
            o.rangeGiven = true;
        } else if (!std::strcmp(arg, "--to")) {
            if (!number(o.to)) return false;
            o.rangeGiven = true;
        } else if (!std::strcmp(arg, "--fps")) {
            double fps = 0;
            if (!number(fps)) return false;
            if (fps < 1 || fps > 1000 || fps != static_cast<int>(fps)) {
                error = "--fps: must be a whole number from 1 to 1000";
                return false;
            }
            o.fps = static_cast<int>(fps);
        } else if (!std::strcmp(arg, "--video")) {
            if (!value(text)) return false;
            o.videoOut = text;
        } else if (!std::strcmp(arg, "--contact-sheet")) {
            if (!value(text)) return false;
            o.contactSheetOut = text;
        } else if (!std::strcmp(arg, "--every")) {
            if (!number(o.every)) return false;
            if (o.every < 0.05 || o.every > 154) {
                error = "--every: must be from 0.05 to 154 seconds";
                return false;
            }
        } else if (!std::strcmp(arg, "--cols")) {
            double cols = 0;
            if (!number(cols)) return false;
            if (cols < 1 || cols > 256 || cols != static_cast<int>(cols)) {
                error = "--cols: must be a whole number from 1 to 256";
                return false;
            }
            o.columns = static_cast<int>(cols);
        } else if (!std::strcmp(arg, "--seek")) {
            if (!number(o.seek)) return false;
            if (o.seek < 0 || o.seek > 154) {
                error = "--seek: must be from 0 to 154 seconds";
                return false;
            }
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
    if (o.timeGiven && o.time < 0) {
        error = "--time: must not be negative";
        return false;
    }
    if (o.rangeGiven && (o.from < 0 || o.to < o.from)) {
        error = "--from/--to: need 0 <= A <= B";
        return false;
    }
    if (o.timeGiven && o.renderOut.empty()) {
        error = "--time goes with --render";
        return false;
    }
    if (o.rangeGiven && o.renderOut.empty() && o.videoOut.empty()) {
        error = "--from and --to go with --render or --video";
        return false;
    }
    return true;
}
