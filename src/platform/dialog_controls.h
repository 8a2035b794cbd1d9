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

// A dialog's controls as its back end keeps them: the layout it was made with and one state for each
// of the layout's controls, in its order. Both null when there is no such dialog.
struct DialogControls {
    const DialogTemplate* layout = nullptr;
    std::vector<ControlState>* states = nullptr;
};

// The back end's: the controls of `dialog`.
DialogControls dialogControls(os::Window dialog);
// The back end's: a control of `dialog` changed, for a back end that must draw it again at once.
void controlsChanged(os::Window dialog);

}  // namespace dialog
