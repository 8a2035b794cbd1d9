/*
 * Runs the authoring mode. It opens the source, soundtrack and waveform, starts SDL video, the
 * device, the show and the overlay, then loops until quitRequested. Each pass pumps window
 * messages, polls the source for changes, advances the clock by wall time, brings the director to
 * the clock, keeps the soundtrack in step, and draws the panels and the frame. Window close or
 * destroy, or a failed getMessage, sets quitRequested. Teardown pauses the soundtrack, stops the
 * overlay and releases the device.
 */
#include "app/edit/edit_mode.h"

#include <chrono>
#include <cstdio>
#include <filesystem>

#include "app/edit/edit_clock.h"
#include "app/edit/edit_panels.h"
#include "app/edit/edit_reload.h"
#include "app/edit/edit_view.h"
#include "app/edit/edit_waveform.h"
#include "app/shell.h"
#include "app/show_start.h"
#include "platform/audio.h"
#include "platform/os.h"
#include "platform/overlay.h"
#include "render/device.h"
#include "render/frame.h"
#include "scene/camera.h"
#include "sequence/director.h"

namespace {

// Set by the window procedure and the pump, read by the main loop; nothing clears it.
bool quitRequested = false;

intptr_t editWindowProc(os::Window window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    switch (message) {
        case os::MSG_DESTROY:
        case os::MSG_CLOSE: quitRequested = true; break;
        case os::MSG_KEYDOWN:
            // Keys reach the shortcuts only when the overlay is not taking the keyboard, so typing
            // in a field triggers nothing.
            if (!overlay::wantsKeyboard()) editShortcut(static_cast<int>(wParam));
            break;
        default: break;
    }
    // Every message still goes to the default procedure, close included.
    return os::defWindowProc(window, message, wParam, lParam);
}

void pumpMessages() {
    os::Msg msg;
    while (!quitRequested && os::peekMessage()) {
        if (!os::getMessage(&msg)) {
            quitRequested = true;
            break;
        }
        os::translateMessage(&msg);
        os::dispatchMessage(&msg);
    }
}

// The soundtrack follows the show clock: it plays only while the show plays at full speed where the
// soundtrack has sound, and is moved when the picture jumps.
void followWithSoundtrack(bool jumped) {
    const audio::Stream s = shell.soundtrackStream;
    // The exact comparison with 1.0 relies on speed holding one of the fixed values.
    const bool wanted = editClock.playing && editClock.speed == 1.0 && soundtrackHasSoundAt(editClock.showMs);
    if (!wanted) {
        // When not wanted it is only paused; playing again goes through playSoundtrackFrom at the
        // clock's time, so it never resumes from a stale position.
        if (audio::channelPlaying(s)) audio::channelPause(s);
        return;
    }
    if (!audio::channelPlaying(s)) playSoundtrackFrom(editClock.showMs / 1000.0);
    else if (jumped) audio::channelSetPosition(s, editClock.showMs / 1000.0);
}

bool startDeviceAndShow(const EditOptions& options) {
    skipSettingsDialog();
    useDisplaySettings(DisplaySettings{options.width, options.height, 1});
    setKeepAspect(true);  // the 4:3 picture undistorted whatever the window, for the safe frame
    setMainWindow(os::createWindow("Vortelle: authoring", options.width, options.height, editWindowProc, true));
    if (!shell.mainWindow || !initDevice(shell.mainWindow, shell.displaySettings)) return false;
    os::showWindow(shell.mainWindow, true);
    // The director runs on the virtual clock, frame by frame on the grid (see edit_clock.h).
    os::setVirtualClock(true, 0);
    generateContentAndStartClock();
    startEditShow();
    os::setWindowPos(shell.mainWindow, 0, 0, options.width, options.height);
    os::setResizable(shell.mainWindow, true);
    os::showWindow(shell.mainWindow, true);
    // A failed overlay start makes runEditMode report that the device could not start.
    return overlay::start(shell.mainWindow);
}

void drawEditFrame() {
    overlay::beginFrame();
    drawEditPanels();
    overlay::endFrame();
    // The director has been brought to the clock's frame already; the frame only draws.
    enableDirector(false);
    // The show's camera is saved and restored after the edit view's frame, so the view's camera
    // does not carry into the director's next frame.
    const CameraState showCamera = camera.cameraState;
    beginEditView();
    renderFrame();
    endEditView();
    setCamera(showCamera);
    enableDirector(true);
}

}  // namespace

std::string defaultEditSource(const char* executablePath) {
    namespace fs = std::filesystem;
    const fs::path relative = fs::path("content") / "show" / "main.show";
    std::error_code ec;
    // The working directory is tried first; the error_code makes a filesystem error count as not
    // found.
    if (fs::is_regular_file(relative, ec)) return relative.string();
    if (executablePath) {
        // Two levels up from the executable: /x/build/vortelle gives /x/content/show/main.show.
        const fs::path besideBuild = fs::path(executablePath).parent_path().parent_path() / relative;
        if (fs::is_regular_file(besideBuild, ec)) return besideBuild.string();
    }
    // Empty when neither place has the file.
    return {};
}

int runEditMode(const EditOptions& options) {
    // Returns 2 when the source cannot be opened and 1 when the display or the device fails.
    if (!openEditSource(options.source)) return 2;
    openSoundtrack(options.soundtrack);
    loadWaveform(findSoundtrack(options.soundtrack));
    setCamera(INITIAL_CAMERA);
    if (!os::init(os::Video::Sdl)) {
        std::fprintf(stderr, "vortelle: no display available for --edit (run it under a desktop or Xvfb)\n");
        return 1;
    }
    allocateWorkBlocks();
    if (!startDeviceAndShow(options)) {
        std::fprintf(stderr, "vortelle: cannot start the authoring window's device\n");
        releaseDevice();
        return 1;
    }
    auto last = std::chrono::steady_clock::now();
    double lastShown = editClock.showMs;
    bool announced = false;  // told how to use the mode, once its first frame is up
    while (!quitRequested) {
        pumpMessages();
        if (quitRequested) break;
        const auto now = std::chrono::steady_clock::now();
        const double realMs = std::chrono::duration<double, std::milli>(now - last).count();
        last = now;
        pollEditSource();
        advanceEditClock(realMs);
        syncDirectorToClock();
        // This is where the clock would be without a jump; more than 50 ms away counts as a jump
        // (seek, step, loop wrap or stop at the end). Playing at 0.5 for 16 ms expects an 8 ms
        // advance, while a seek from 2 s to 10 s is about 8000 ms off.
        const double expected = lastShown + realMs * editClock.speed;
        followWithSoundtrack(std::abs(editClock.showMs - expected) > 50.0);
        lastShown = editClock.showMs;
        drawEditFrame();
        // Printed once, after the first frame has been drawn.
        if (!announced)
            std::fprintf(stderr, "vortelle: authoring %s; save it to see a change, close the window to leave\n",
                         editSource.path.c_str());
        announced = true;
    }
    // Paused so the soundtrack stops with the window.
    audio::channelPause(shell.soundtrackStream);
    overlay::stop();
    releaseDevice();
    std::fprintf(stderr, "vortelle: authoring mode: frames drawn: %u, reloads: %d\n", frame.framesRendered,
                 editSource.reloads);
    return 0;
}
