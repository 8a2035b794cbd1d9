/*
 * Implements the control functions of the dialog layer once for every back end. Each call gets the
 * dialog's layout and state vector from the back end's dialogControls, finds the control's index
 * by id in the layout, and uses the state at that index. Calls that change a state then call
 * controlsChanged, which runs even when the dialog or control is unknown. An unknown dialog or id
 * leaves state untouched; readers then return -1, 0, null or false.
 */
#include "platform/dialog_controls.h"

namespace dialog {

namespace {

// The index of control `id` in the dialog's layout, -1 when there is no such dialog or control.
int controlIndex(const DialogControls& controls, int id) {
    if (!controls.layout) return -1;
    // A linear search in template order: with a duplicate id, only the first such control is ever
    // reached.
    for (int i = 0; i < controls.layout->controlCount; ++i)
        if (controls.layout->controls[i].id == id) return i;
    return -1;
}

// The state of control `id` of `dialog`, null when there is no such dialog or control.
ControlState* controlState(os::Window dialog, int id) {
    const DialogControls controls = dialogControls(dialog);
    const int i = controlIndex(controls, id);
    return i < 0 ? nullptr : &(*controls.states)[static_cast<size_t>(i)];
}

}  // namespace

void comboReset(os::Window dialog, int id) {
    // Clears items, selection and check alike, back to no selection (-1).
    if (ControlState* c = controlState(dialog, id)) *c = ControlState{};
    controlsChanged(dialog);
}

int comboAddString(os::Window dialog, int id, const char* text) {
    ControlState* c = controlState(dialog, id);
    if (!c) return -1;
    c->items.emplace_back(text);
    controlsChanged(dialog);
    return static_cast<int>(c->items.size()) - 1;
}

void comboSetCurSel(os::Window dialog, int id, int index) {
    if (ControlState* c = controlState(dialog, id))
        c->selection = index >= 0 && index < static_cast<int>(c->items.size()) ? index : -1;
    controlsChanged(dialog);
}

int comboGetCurSel(os::Window dialog, int id) {
    const ControlState* c = controlState(dialog, id);
    return c ? c->selection : -1;
}

int comboCount(os::Window dialog, int id) {
    const ControlState* c = controlState(dialog, id);
    return c ? static_cast<int>(c->items.size()) : 0;
}

const char* comboItem(os::Window dialog, int id, int index) {
    const ControlState* c = controlState(dialog, id);
    if (!c || index < 0 || index >= static_cast<int>(c->items.size())) return nullptr;
    return c->items[static_cast<size_t>(index)].c_str();
}

bool checkState(os::Window dialog, int id) {
    const ControlState* c = controlState(dialog, id);
    return c && c->checked;
}

void setCheckState(os::Window dialog, int id, bool checked) {
    if (ControlState* c = controlState(dialog, id)) c->checked = checked;
    controlsChanged(dialog);
}

void dialogClick(os::Window dialog, int id) {
    const DialogControls controls = dialogControls(dialog);
    const int i = controlIndex(controls, id);
    if (i < 0) return;
    const ControlKind kind = controls.layout->controls[i].kind;
    if (kind == ControlKind::CheckBox) {
        (*controls.states)[static_cast<size_t>(i)].checked ^= true;
        controlsChanged(dialog);
    }
    // A combo box sends no command from here.
    if (kind != ControlKind::ComboBox) os::sendMessage(dialog, os::MSG_COMMAND, static_cast<uintptr_t>(id), 0);
}

}  // namespace dialog
