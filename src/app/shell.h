// The shell: program entry, the hidden main window and its procedure, the main loop. The state lives
// in one struct so a test can put it back as it was at process start.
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
};
extern ShellState shell;

// The main window's procedure.
intptr_t mainWindowProc(os::Window window, uint32_t message, uintptr_t wParam, intptr_t lParam);
// Start-up order of the program entry, then the main loop; returns the exit code.
int runShow(const SoundtrackSource& soundtrack);
// The main loop alone: runs until a quit message or the end of the show, releases the device and
// returns the wParam of the last message retrieved.
int runMainLoop();
