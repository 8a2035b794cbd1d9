// The dialog layer: a small modeless dialog in its own window, built from a template of controls
// laid out in dialog units and drawn with Dear ImGui.
//
// The dialog's procedure receives MSG_INITDIALOG when it is created, and MSG_COMMAND with the
// control identifier in the low word of wParam when a button is pressed or a check box toggled;
// the close box sends MSG_CLOSE. Controls keep their state (list items, selection, check) in the
// layer, read and written through the functions below, as a program would through control messages.
// Headless, the dialog exists without a window; tests press its buttons with dialogClick.
#pragma once
#include <cstdint>

#include "platform/os.h"

namespace dialog {

enum class ControlKind : uint8_t { ComboBox, PushButton, CheckBox };

struct ControlTemplate {
    int id;
    ControlKind kind;
    const char* text;
    int x, y, width, height;  // dialog units
};

struct DialogTemplate {
    const char* caption;
    int width, height;  // dialog units
    const ControlTemplate* controls;
    int controlCount;
};

// Creates the dialog (visible, centred), delivers MSG_INITDIALOG with `initParam`, and returns its
// window, or 0 on failure.
os::Window createDialog(const DialogTemplate& dialogTemplate, os::WindowProc proc, intptr_t initParam);
// Hides the dialog; the window is kept.
void endDialog(os::Window dialog, int result);
bool dialogVisible(os::Window dialog);

// Combo box.
void comboReset(os::Window dialog, int id);
int comboAddString(os::Window dialog, int id, const char* text);  // index of the new item
void comboSetCurSel(os::Window dialog, int id, int index);
int comboGetCurSel(os::Window dialog, int id);  // -1 when nothing is selected
int comboCount(os::Window dialog, int id);
const char* comboItem(os::Window dialog, int id, int index);
// Check box.
bool checkState(os::Window dialog, int id);
void setCheckState(os::Window dialog, int id, bool checked);

// Presses a button or toggles a check box as the user would.
void dialogClick(os::Window dialog, int id);

// Draws the dialog (called by the layer on MSG_PAINT; exposed for screenshots in tests).
void paint(os::Window dialog);

}  // namespace dialog
