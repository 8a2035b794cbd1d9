#include "app/show_start.h"

#include "app/playback.h"
#include "app/shell.h"
#include "app/soundtrack.h"
#include "app/startup_progress.h"
#include "content/content_loader.h"
#include "platform/os.h"
#include "render/device.h"
#include "scene/scene_tables.h"
#include "sequence/director.h"
#include "texgen/texture_stage.h"

bool generateContentAndStartClock() {
    director.directorEnabled = 0;
    beginStartupProgress();
    loadContent();
    endStartupProgress();
    if (texStageStopped()) return false;
    showStart();
    director.directorEnabled = 1;
    scene.currentScene = 2;
    shell.framesEnabled = 1;
    return true;
}

void startWithSettings() {
    if (!initDevice(shell.mainWindow, shell.displaySettings)) {
        os::messageBox("Direct3D9 init error", "ZI9ROVERE", true);
        os::postQuitMessage(0);
        return;
    }
    const DisplaySettings& ds = shell.displaySettings;
    os::showWindow(shell.mainWindow, true);
    if (ds.windowed == 0) os::setCursorNone();
    if (!generateContentAndStartClock()) return;
    afterShowStart();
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

