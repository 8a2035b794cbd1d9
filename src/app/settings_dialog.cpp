/*
 * Runs the settings dialog: when it opens, the display's 32-bit modes are gathered into
 * settingsDialog without repeated sizes and listed as "W x H" strings. Start reads the chosen mode
 * and the Windowed box into the shell's display settings, closes the dialog and starts the show,
 * while Die :( or closing the dialog posts a quit. The list's indices match
 * settingsDialog.displayModes, which startShow relies on.
 */
#include "app/settings_dialog.h"

#include <cstdio>

#include "app/shell.h"
#include "app/show_start.h"

SettingsDialogState settingsDialog;

namespace {

const dialog::ControlTemplate CONTROLS[] = {
    {DIALOG_MODE_LIST, dialog::ControlKind::ComboBox, "", 5, 4, 101, 48},
    {DIALOG_START, dialog::ControlKind::PushButton, "Start", 6, 50, 47, 16},
    {DIALOG_QUIT, dialog::ControlKind::PushButton, "Die :(", 58, 50, 48, 16},
    {DIALOG_WINDOWED, dialog::ControlKind::CheckBox, "Windowed", 61, 22, 50, 10},
};

// Only width and height are compared, so of several modes with one size the first enumerated is
// kept.
bool sameSizeListed(const os::DisplayMode& mode) {
    for (int i = 0; i < settingsDialog.displayModeCount; ++i) {
        const os::DisplayMode& m = settingsDialog.displayModes[i];
        if (m.width == mode.width && m.height == mode.height) return true;
    }
    return false;
}

}  // namespace

const dialog::DialogTemplate SETTINGS_DIALOG_TEMPLATE = {"Vortelle", 111, 70, CONTROLS,
                                                         static_cast<int>(sizeof CONTROLS / sizeof CONTROLS[0])};

void collectDisplayModes() {
    settingsDialog.displayModeCount = 0;
    os::DisplayMode mode;
    // Enumeration runs until the platform reports no mode at that number; once MAX_DISPLAY_MODES
    // sizes are kept, the rest are dropped.
    for (int number = 0; os::enumDisplaySettings(number, &mode); ++number) {
        if (mode.bytesPerPixel != 4) continue;  // 32-bit modes only
        if (sameSizeListed(mode)) continue;
        if (settingsDialog.displayModeCount >= MAX_DISPLAY_MODES) break;
        settingsDialog.displayModes[settingsDialog.displayModeCount++] = mode;
    }
}

void fillModeList(os::Window dialogWindow) {
    dialog::comboReset(dialogWindow, DIALOG_MODE_LIST);
    collectDisplayModes();
    for (int i = 0; i < settingsDialog.displayModeCount; ++i) {
        char text[32];
        std::snprintf(text, sizeof text, "%d x %d", settingsDialog.displayModes[i].width,
                      settingsDialog.displayModes[i].height);
        dialog::comboAddString(dialogWindow, DIALOG_MODE_LIST, text);
    }
    // The last listed mode is preselected; with no modes this passes -1.
    dialog::comboSetCurSel(dialogWindow, DIALOG_MODE_LIST, settingsDialog.displayModeCount - 1);
}

void startShow(os::Window dialogWindow) {
    const bool windowed = dialog::checkState(dialogWindow, DIALOG_WINDOWED);
    const int selected = dialog::comboGetCurSel(dialogWindow, DIALOG_MODE_LIST);
    // With no 32-bit mode listed (or none selected) the show keeps its 800 x 600 default.
    DisplaySettings settings = shell.displaySettings;
    // The range check also turns away a selection of -1.
    if (selected >= 0 && selected < settingsDialog.displayModeCount) {
        settings.width = settingsDialog.displayModes[selected].width;
        settings.height = settingsDialog.displayModes[selected].height;
    }
    settings.windowed = windowed ? 1 : 0;
    useDisplaySettings(settings);
    dialog::endDialog(dialogWindow, 0);
    startWithSettings();
}

intptr_t settingsDialogProc(os::Window dialogWindow, uint32_t message, uintptr_t wParam, intptr_t) {
    switch (message) {
        case os::MSG_INITDIALOG: fillModeList(dialogWindow); break;
        case os::MSG_COMMAND:
            // The control id is read from the low 16 bits of wParam.
            if ((wParam & 0xFFFF) == DIALOG_QUIT) os::postQuitMessage(0);
            else if ((wParam & 0xFFFF) == DIALOG_START) startShow(dialogWindow);
            break;
        case os::MSG_CLOSE: os::postQuitMessage(0); break;
        default: break;
    }
    return 0;
}
