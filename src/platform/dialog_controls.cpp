#include "platform/dialog_controls.h"

namespace dialog {

ControlState* stateOfControl(const DialogTemplate& layout, std::vector<ControlState>& states, int id) {
    for (int i = 0; i < layout.controlCount; ++i)
        if (layout.controls[i].id == id) return &states[static_cast<size_t>(i)];
    return nullptr;
}

void comboReset(os::Window dialog, int id) {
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
    const DialogTemplate* layout = dialogLayout(dialog);
    if (!layout) return;
    for (int i = 0; i < layout->controlCount; ++i) {
        const ControlTemplate& c = layout->controls[i];
        if (c.id != id) continue;
        if (c.kind == ControlKind::CheckBox) {
            controlState(dialog, id)->checked ^= true;
            controlsChanged(dialog);
        }
        if (c.kind != ControlKind::ComboBox) os::sendMessage(dialog, os::MSG_COMMAND, static_cast<uintptr_t>(id), 0);
        return;
    }
}

}  // namespace dialog
