// The settings dialog: the display's 32-bit modes, "Windowed", "Start" and "Die :(".
#pragma once
#include <cstdint>

#include "platform/dialog.h"
#include "platform/os.h"

constexpr int DIALOG_MODE_LIST = 1001;
constexpr int DIALOG_START = 1027;
constexpr int DIALOG_QUIT = 1028;
constexpr int DIALOG_WINDOWED = 1237;
constexpr int MAX_DISPLAY_MODES = 255;

struct SettingsDialogState {
    os::DisplayMode displayModes[MAX_DISPLAY_MODES];
    int displayModeCount = 0;
};
extern SettingsDialogState settingsDialog;

extern const dialog::DialogTemplate SETTINGS_DIALOG_TEMPLATE;

intptr_t settingsDialogProc(os::Window dialog, uint32_t message, uintptr_t wParam, intptr_t lParam);
// The display's distinct 32-bit sizes, smallest first, into settingsDialog.displayModes.
void collectDisplayModes();
// Fills the mode list from the platform's display modes.
void fillModeList(os::Window dialog);
// Start: takes the settings, creates the device, generates the content and starts the show.
void startShow(os::Window dialog);
