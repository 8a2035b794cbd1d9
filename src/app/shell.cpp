/*
 * Holds the player's one ShellState and drives a run: runShow opens the soundtrack, sets the
 * camera, initialises the display and creates the main window, whose creation opens the settings
 * dialog unless the command line gave the settings. The main loop then runs passes that handle
 * waiting messages and either continue a start spread over passes or draw a frame, until a quit or
 * the end of the show; the device and audio are released after.
 */
#include "app/shell.h"

#include <cstdio>

#include "app/playback.h"
#include "app/settings_dialog.h"
#include "app/show_start.h"
#include "platform/dialog.h"
#include "scene/camera.h"
#include "render/device.h"
#include "render/frame.h"
#include "sequence/director.h"
#include "texgen/texture_stage.h"

ShellState shell;

void resetShell() { shell = ShellState{}; }

void useDisplaySettings(const DisplaySettings& settings) { shell.displaySettings = settings; }

void skipSettingsDialog() { shell.skipDialog = true; }

void setMainWindow(os::Window window) { shell.mainWindow = window; }

void enableFrames() { shell.framesEnabled = 1; }

void setStarting(bool starting) { shell.starting = starting; }

void setSoundtrack(audio::Stream stream, double seconds) {
    shell.soundtrackStream = stream;
    shell.soundtrackSeconds = seconds;
}

intptr_t mainWindowProc(os::Window window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    switch (message) {
        case os::MSG_CREATE:
            if (!shell.skipDialog)
                shell.settingsDialog = dialog::createDialog(SETTINGS_DIALOG_TEMPLATE, settingsDialogProc, 0);
            break;
        case os::MSG_DESTROY:
        case os::MSG_CLOSE:
        case os::MSG_KEYDOWN: os::postQuitMessage(0); break;
        default: break;
    }
    return os::defWindowProc(window, message, wParam, lParam);
}

bool mainLoopPass() {
    os::Msg msg;
    // Every waiting message is handled before drawing; exitCode follows each one retrieved, so
    // after a quit it holds the quit's wParam.
    while (os::peekMessage()) {
        const bool more = os::getMessage(&msg);
        shell.exitCode = static_cast<int>(msg.wParam);
        if (!more) return false;
        os::translateMessage(&msg);
        os::dispatchMessage(&msg);
        if (director.showTime > SHOW_LENGTH_MS) return false;
    }
    // While a start is in progress no frame is drawn, even once frames are enabled.
    if (shell.starting) {
        continueStart();
    } else if (shell.framesEnabled == 1) {
        renderFrame();
        afterFrame();
    }
    return director.showTime <= SHOW_LENGTH_MS;
}

void endMainLoop() {
    releaseDevice();
    audio::shutdown();
}

int runMainLoop() {
    shell.exitCode = 0;
    // A show already past its end skips the loop but still releases the device and audio.
    if (director.showTime <= SHOW_LENGTH_MS) os::runLoop(mainLoopPass, endMainLoop);
    else endMainLoop();
    return shell.exitCode;
}

int runShow(const SoundtrackSource& soundtrack) {
    openSoundtrack(soundtrack);
    setCamera(INITIAL_CAMERA);
    if (!os::init(os::Video::Sdl)) {
        std::fprintf(stderr, "vortelle: no display available; use --render or --video to render offscreen\n");
        return 1;
    }
    setMainWindow(os::createWindow("Vortelle", 800, 600, mainWindowProc, true));
    if (!shell.mainWindow) return 0;
    allocateWorkBlocks();
    if (shell.skipDialog) startWithSettings();
    return runMainLoop();
}
