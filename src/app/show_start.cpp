#include "app/show_start.h"

#include <chrono>

#include "app/playback.h"
#include "app/shell.h"
#include "app/soundtrack.h"
#include "app/startup_progress.h"
#include "content/content_loader.h"
#include "content/show_tables.h"
#include "mesh/mesh_builder.h"
#include "platform/os.h"
#include "render/device.h"
#include "scene/scene_tables.h"
#include "sequence/director.h"
#include "texgen/texture_stage.h"

namespace {

// A start carried across passes of the main loop.
struct StartSteps {
    TexStageRun stage;
    bool tableSplit = false;  // a table shorter than its tail runs no program, as in buildTextures
};
StartSteps steps;

// The content is there, however the stage ran.
void startClock() {
    readHeightMaps();
    showStart();
    enableDirector(true);
    selectScene(SHOW_START_SCENE);
    enableFrames();
}

// What Start does once the content is there: the show's clock, the window in its final form and
// the soundtrack.
void finishStart() {
    if (texStageStopped()) return;
    startClock();
    afterShowStart();
    const DisplaySettings& ds = shell.displaySettings;
    if (ds.windowed == 0) {
        os::setFullScreen(shell.mainWindow, true);
    } else {
        os::setWindowPos(shell.mainWindow, 0, 0, ds.width, ds.height);
        os::setResizable(shell.mainWindow, true);  // the picture follows the window's size
    }
    os::showWindow(shell.mainWindow, true);
    os::updateWindow(shell.mainWindow);
    os::showCursor(false);
    playSoundtrackFrom(playback.seekSeconds);
}

}  // namespace

bool generateContentAndStartClock() {
    enableDirector(false);
    beginStartupProgress();
    loadContent();
    endStartupProgress();
    if (texStageStopped()) return false;
    startClock();
    return true;
}

void startWithSettings() {
    if (!initDevice(shell.mainWindow, shell.displaySettings)) {
        os::messageBox("Direct3D9 init error", "ZI9ROVERE", true);
        os::postQuitMessage(0);
        return;
    }
    os::showWindow(shell.mainWindow, true);
    if (shell.displaySettings.windowed == 0) os::setCursorNone();
    if (os::passMilliseconds() == 0) {
        if (generateContentAndStartClock()) finishStart();
        return;
    }
    enableDirector(false);
    loadContentTables();
    beginStartupProgress();
    steps.tableSplit =
        beginTexturePrograms(showTables.textures.data(), showTables.textures.size(), UINT32_MAX, steps.stage);
    setStarting(true);
    continueStart();
}

void continueStart() {
    if (!shell.starting) return;
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(os::passMilliseconds());
    bool done = !steps.tableSplit;
    // One program at a time: the longest take tens of milliseconds.
    while (!done && !texStageStopped() && std::chrono::steady_clock::now() < until)
        done = continueTexturePrograms(steps.stage, 1);
    if (!done && !texStageStopped()) return;
    setStarting(false);
    endStartupProgress();
    if (done && steps.tableSplit) finishTextures();
    finishStart();
}
