// The state of a dialog's controls (a list's items and choice, a check box's tick) and the dialog
// layer's functions that read and change it, one copy for every back end. A back end keeps the
// states with its dialog records and supplies the two functions below.
#pragma once
#include <string>
#include <vector>

#include "platform/dialog.h"
#include "platform/os.h"

namespace dialog {

struct ControlState {
    std::vector<std::string> items;
    int selection = -1;
    bool checked = false;
};

// The state of control `id` among `states`, which follow `layout`'s controls; null when none has that id.
ControlState* stateOfControl(const DialogTemplate& layout, std::vector<ControlState>& states, int id);

// The back end's: the controls `dialog` was made with, null when there is no such dialog.
const DialogTemplate* dialogLayout(os::Window dialog);
// The back end's: the state of control `id` of `dialog`, null when there is no such dialog or control.
ControlState* controlState(os::Window dialog, int id);
// The back end's: a control of `dialog` changed, for a back end that must draw it again at once.
void controlsChanged(os::Window dialog);

}  // namespace dialog
