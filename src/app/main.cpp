// Program entry: options first; without any, the show as it always ran.
#include <cstdio>
#include <string>

#include "app/command_line.h"
#include "app/contact_sheet.h"
#include "app/edit/edit_mode.h"
#include "app/frame_files.h"
#include "app/offscreen.h"
#include "app/output_check.h"
#include "app/playback.h"
#include "app/settings_dialog.h"
#include "app/show_choice.h"
#include "app/video.h"
#include "app/shell.h"
#include "app/soundtrack.h"
#include "content/builtin_show.h"
#include "content/show_loader.h"
#include "platform/interrupt.h"
#include "platform/os.h"
#include "render/device.h"

namespace {

// Starts the video layer only to fill the settings dialog's mode list, prints each mode as "W x H"
// on stdout, and returns 1 when no display can be opened.
int listDisplayModes() {
    if (!os::init(os::Video::Sdl)) {
        std::fprintf(stderr, "vortelle: no display available to list modes of\n");
        return 1;
    }
    collectDisplayModes();
    for (int i = 0; i < settingsDialog.displayModeCount; ++i)
        std::printf("%d x %d\n", settingsDialog.displayModes[i].width, settingsDialog.displayModes[i].height);
    os::shutdown();
    return 0;
}

int editShow(const Options& options, const SoundtrackSource& soundtrack) {
    EditOptions edit;
    // The source is --edit's argument, or else the default looked up from the executable's path,
    // which can come back empty.
    edit.source = options.editSource.empty() ? defaultEditSource(soundtrack.executablePath.c_str()) : options.editSource;
    edit.soundtrack = soundtrack;
    if (edit.source.empty()) {
        std::fprintf(stderr, "vortelle: --edit needs a show source (--edit SHOW.show); content/show/main.show is only "
                             "found when the player runs from a checkout\n");
        return 2;
    }
    // Without --size the edit window keeps EditOptions' own size.
    if (options.sizeGiven) edit.width = options.width, edit.height = options.height;
    return runEditMode(edit);
}

}  // namespace

int main(int argc, char** argv) {
    // Installed first, so an interrupt in any later mode is recorded for os::interruptSignal().
    os::catchInterrupts();
    Options options;
    std::string error;
    // Usage errors exit with 2 and print the usage text after the message.
    if (!parseCommandLine(argc, argv, options, error)) {
        std::fprintf(stderr, "vortelle: %s\n%s", error.c_str(), usageText());
        return 2;
    }
    if (options.help) {
        std::fputs(usageText(), stdout);
        return 0;
    }
    // The output and a named soundtrack are checked before any mode starts, so a bad path fails
    // with 2 instead of after a long render.
    if (!checkOutput(options, error)) {
        std::fprintf(stderr, "vortelle: %s\n", error.c_str());
        return 2;
    }
    if (!options.soundtrack.empty() && !checkNamedSoundtrack(options.soundtrack, error)) {
        std::fprintf(stderr, "vortelle: %s\n", error.c_str());
        return 2;
    }
    const SoundtrackSource soundtrack{options.soundtrack, options.showDir, argv[0]};
    // Dumping and editing return before chooseShow, so they run without a show directory being
    // chosen.
    if (options.mode == MODE_DUMP_SHOW) return dumpBuiltinShow(options.dumpShowDir.c_str());
    if (options.mode == MODE_EDIT) return editShow(options, soundtrack);
    if (!chooseShow(options.showDir, error)) {
        std::fprintf(stderr, "vortelle: %s\n", error.c_str());
        return 2;
    }
    // Every offscreen mode returns its own exit code and never reaches the windowed settings
    // below.
    if (options.mode == MODE_RENDER_FRAME)
        return renderOneFrame(options.renderOut, options.time, options.fps, options.width, options.height);
    if (options.mode == MODE_RENDER_RANGE)
        return renderFrameRange(options.renderOut, options.from, options.to, options.fps, options.width, options.height);
    if (options.mode == MODE_VIDEO)
        return renderVideo(options.videoOut, options.fps, options.width, options.height, soundtrack, options.from, options.to);
    if (options.mode == MODE_CONTACT_SHEET) {
        // Contact sheet cells default to 160 x 120 unless --size is given.
        const int w = options.sizeGiven ? options.width : 160, h = options.sizeGiven ? options.height : 120;
        return renderContactSheet(options.contactSheetOut, options.every, options.columns, w, h, options.fps,
                                  options.from, options.to);
    }
    if (options.mode == MODE_LIST_MODES) return listDisplayModes();
    setVsync(options.vsync);
    setKeepAspect(options.keepAspect);
    setPlaybackOptions(PlaybackOptions{.seekSeconds = options.seek, .loop = options.loop, .stats = options.stats});
    // A given size or --windowed skips the settings dialog and plays with those settings, windowed
    // or not by --windowed.
    if (options.sizeGiven || options.windowed) {
        skipSettingsDialog();
        useDisplaySettings(DisplaySettings{options.width, options.height, static_cast<uint8_t>(options.windowed)});
    }
    return runShow(soundtrack);
}
