// The dialog layer in the browser: a dialog is drawn by the page, in HTML, from its template (the
// caption as the title, then its controls: a list, check boxes and buttons), over the page instead of
// in a window of its own. The controls' state is kept here, as on the desktop; the page reports a
// press or a choice through the two functions it calls (vortelle_dialog_click and
// vortelle_dialog_select), which act at once, inside the page's event, so that what a button starts
// may ask the browser for what only a click may have (full screen, sound).
#include <emscripten.h>

#include <string>
#include <vector>

#include "platform/dialog.h"
#include "platform/dialog_controls.h"

namespace dialog {
namespace {

struct DialogRecord {
    os::Window window = 0;
    DialogTemplate layout{};
    os::WindowProc proc = nullptr;
    std::vector<ControlState> controls;
    bool visible = false;
};

std::vector<DialogRecord> dialogs;

DialogRecord* find(os::Window w) {
    for (DialogRecord& d : dialogs)
        if (d.window == w && w != 0) return &d;
    return nullptr;
}

EM_JS(void, pageBeginDialog, (int window, const char* caption), {
    Module.pageDialog = {window: window, caption: UTF8ToString(caption), controls: []};
});
EM_JS(void, pageAddControl, (int id, int kind, const char* text, const char* items, int selection, int checked), {
    var list = UTF8ToString(items);
    Module.pageDialog.controls.push({id: id, kind: ["list", "button", "check"][kind], text: UTF8ToString(text),
                                     items: list ? list.split("\n") : [], selection: selection, checked: !!checked});
});
EM_JS(void, pageShowDialog, (), {
    if (Module.page && Module.page.showDialog) Module.page.showDialog(Module.pageDialog);
});
EM_JS(void, pageHideDialog, (int window), {
    if (Module.page && Module.page.hideDialog) Module.page.hideDialog(window);
});

// The page draws the dialog again whenever its controls change while it is shown.
void showOnPage(const DialogRecord& d) {
    if (!d.visible) return;
    pageBeginDialog(d.window, d.layout.caption);
    for (int i = 0; i < d.layout.controlCount; ++i) {
        const ControlTemplate& c = d.layout.controls[i];
        const ControlState& state = d.controls[static_cast<size_t>(i)];
        std::string items;
        for (const std::string& item : state.items) items += (items.empty() ? "" : "\n") + item;
        pageAddControl(c.id, static_cast<int>(c.kind), c.text, items.c_str(), state.selection, state.checked);
    }
    pageShowDialog();
}

void changed(os::Window w) {
    if (const DialogRecord* d = find(w)) showOnPage(*d);
}

intptr_t dialogWindowProc(os::Window window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    DialogRecord* d = find(window);
    return d && d->proc ? d->proc(window, message, wParam, lParam) : 0;
}

}  // namespace

DialogControls dialogControls(os::Window w) {
    DialogRecord* d = find(w);
    return d ? DialogControls{&d->layout, &d->controls} : DialogControls{};
}

void controlsChanged(os::Window dialog) { changed(dialog); }

os::Window createDialog(const DialogTemplate& layout, os::WindowProc proc, intptr_t initParam) {
    // The procedure is not told about creation: MSG_INITDIALOG comes once the controls exist.
    const os::Window w = os::createWindow(layout.caption, 0, 0, dialogWindowProc, false);
    if (!w) return 0;
    DialogRecord record;
    record.window = w;
    record.layout = layout;
    record.proc = proc;
    record.controls.resize(static_cast<size_t>(layout.controlCount));
    dialogs.push_back(record);
    find(w)->visible = true;
    os::showWindow(w, true);
    os::sendMessage(w, os::MSG_INITDIALOG, 0, initParam);
    changed(w);
    return w;
}

void endDialog(os::Window dialog, int) {
    DialogRecord* d = find(dialog);
    if (!d) return;
    d->visible = false;
    os::showWindow(dialog, false);
    pageHideDialog(dialog);
}

bool dialogVisible(os::Window dialog) {
    const DialogRecord* d = find(dialog);
    return d && d->visible;
}

// The page draws itself.
void paint(os::Window) {}

}  // namespace dialog

// What the page's controls call.
extern "C" {
EMSCRIPTEN_KEEPALIVE void vortelle_dialog_click(int dialog, int id) { dialog::dialogClick(dialog, id); }
EMSCRIPTEN_KEEPALIVE void vortelle_dialog_select(int dialog, int id, int index) {
    dialog::comboSetCurSel(dialog, id, index);
}
}
