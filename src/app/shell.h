// The shell: program entry, the hidden main window and its procedure, the main loop, and the four
// long-lived working blocks. The state lives in one struct so a test can put it back as it was at
// process start.
#pragma once
#include <cstdint>
#include <string>

#include "platform/audio.h"
#include "platform/os.h"

constexpr uint32_t CAPTURE_IMAGE_BYTES = 4u << 20;      // captured pixels: room for a 1024 x 1024 capture
constexpr uint32_t STEP_HISTORY_BYTES = 256u << 20;     // texture generator bitmap store
constexpr uint32_t SCRATCH_BUFFER_BYTES = 16u << 20;    // texture generator work space
constexpr uint32_t WORK_BLOCK_ORIGIN = 4u << 20;        // both stores are addressed from 4 MiB in
constexpr uint32_t GLYPH_FONT_BYTES = 1285;
constexpr double SHOW_LENGTH_MS = 154000.0;

struct DisplaySettings {
    int32_t width = 800;
    int32_t height = 600;
    uint8_t windowed = 1;
};

struct ShellState {
    DisplaySettings displaySettings;
    os::Window mainWindow = 0;
    os::Window settingsDialog = 0;
    audio::Stream soundtrackStream = 0;
    int32_t framesEnabled = 0;
    uint8_t* captureImage = nullptr;
    uint8_t* stepHistory = nullptr;    // 4 MiB into its block
    uint8_t* scratchBuffer = nullptr;  // 4 MiB into its block
    uint8_t* glyphFont = nullptr;
    bool skipDialog = false;  // settings came from the command line
};
extern ShellState shell;

// Allocates the four working blocks (once; later calls keep them) and copies the font.
void allocateWorkBlocks();
// Soundtrack: "vortelle.ogg" from the current directory, else from beside the executable.
void openSoundtrack(const char* executablePath);
std::string findSoundtrack(const char* executablePath);
bool soundtrackExists(const std::string& path);
// The main window's procedure.
intptr_t mainWindowProc(os::Window window, uint32_t message, uintptr_t wParam, intptr_t lParam);
// Start-up order of the program entry, then the main loop; returns the exit code.
int runShow(const char* executablePath);
// The main loop alone: runs until a quit message or the end of the show, releases the device and
// returns the wParam of the last message retrieved.
int runMainLoop();
