// Program entry: options first; without any, the show as it always ran.
#include <cstdio>
#include <string>

#include "app/command_line.h"
#include "app/offscreen.h"
#include "app/shell.h"
#include "content/builtin_show.h"
#include "content/show_loader.h"

int main(int argc, char** argv) {
    Options options;
    std::string error;
    if (!parseCommandLine(argc, argv, options, error)) {
        std::fprintf(stderr, "vortelle: %s\n%s", error.c_str(), usageText());
        return 2;
    }
    if (options.help) {
        std::fputs(usageText(), stdout);
        return 0;
    }
    if (!options.dumpShowDir.empty()) return dumpBuiltinShow(options.dumpShowDir.c_str());
    if (options.showDir.empty()) useBuiltinShow();
    // A show from a directory is read and checked in full before anything runs.
    if (!options.showDir.empty() && !loadShowDirectory(options.showDir, showTables, error)) {
        std::fprintf(stderr, "vortelle: %s\n", error.c_str());
        return 2;
    }
    if (!options.renderOut.empty()) {
        if (options.timeGiven)
            return renderOneFrame(options.renderOut, options.time, options.fps, options.width, options.height);
        return renderFrameRange(options.renderOut, options.from, options.to, options.fps, options.width,
                                options.height);
    }
    if (options.sizeGiven || options.windowed) {
        shell.skipDialog = true;
        shell.displaySettings = DisplaySettings{options.width, options.height, static_cast<uint8_t>(options.windowed)};
    }
    return runShow(argv[0]);
}
