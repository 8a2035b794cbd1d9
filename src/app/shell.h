// The player's shell: its main window and the window's procedure, `runShow` (the soundtrack, the
// window and the settings dialog or a start with the command line's settings) and the main loop, run
// in passes. Its state is the one struct `shell`.
#pragma once
#include <cstdint>

#include "app/soundtrack.h"
#include "content/tempo.h"
#include "platform/audio.h"
#include "platform/os.h"
#include "render/device.h"

constexpr double SHOW_LENGTH_MS = showTempo::showEndMs;

struct ShellState {
    DisplaySettings displaySettings;
    os::Window mainWindow = 0;
    os::Window settingsDialog = 0;
    audio::Stream soundtrackStream = 0;
    double soundtrackSeconds = 0;  // the open soundtrack's length; 0 while the show is silent
    int32_t framesEnabled = 0;
    bool skipDialog = false;  // settings came from the command line
    bool starting = false;    // the start goes on in the next passes of the main loop (show_start.h)
    int exitCode = 0;         // the wParam of the last message the main loop retrieved
};
extern ShellState shell;

// Back to the state at process start.
void resetShell();
// The back-buffer size and window mode the show starts with.
void useDisplaySettings(const DisplaySettings& settings);
// The show starts at once with the display settings it has, without the settings dialog.
void skipSettingsDialog();
void setMainWindow(os::Window window);
// Frames are drawn from the next pass of the main loop on.
void enableFrames();
// Whether the start goes on in the next passes of the main loop.
void setStarting(bool starting);
// The open soundtrack and its length; 0 and 0 while the show is silent.
void setSoundtrack(audio::Stream stream, double seconds);

// The main window's procedure.
intptr_t mainWindowProc(os::Window window, uint32_t message, uintptr_t wParam, intptr_t lParam);
// Start-up order of the program entry, then the main loop; returns the exit code.
int runShow(const SoundtrackSource& soundtrack);
// One pass of the main loop: every waiting message, then a frame (or, while the show starts, a
// piece of its start). False once a quit message or the end of the show has ended the loop.
bool mainLoopPass();
// The main loop alone: passes until one returns false, then releases the device and the sound;
// returns the wParam of the last message retrieved. Where the host calls the passes (the browser's
// animation frames), it returns at once and the passes and the release come later.
int runMainLoop();
