// The dialog layer over Dear ImGui: each dialog is an SDL window with its own GL context and ImGui
// context, drawn when it receives MSG_PAINT. Control notifications are sent after the frame has
// been drawn, so a handler that creates other windows or contexts never runs inside an ImGui frame.
#include <SDL2/SDL.h>
#include <epoxy/gl.h>
#include <imgui.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>

#include <string>
#include <vector>

#include "platform/dialog.h"
#include "platform/dialog_controls.h"
#include "platform/os_sdl.h"

namespace dialog {
namespace {

// Dialog units to pixels: the template's 8-point font has base units of 6 x 13 pixels, a dialog
// unit is a quarter of the width and an eighth of the height; doubled for today's screens.
constexpr float UNIT_X = 6.0f / 4.0f * 2.0f;
constexpr float UNIT_Y = 13.0f / 8.0f * 2.0f;
constexpr int REPAINT_FRAMES = 3;  // frames drawn after an input event, for ImGui's hover and click

// `layout` copies the template's fields but only the pointer to its control array, so that array
// must outlive the dialog; `controls` has one state per template control at the same index; `gl`
// and `imgui` stay null without video; `paintQueued` is true while a MSG_PAINT for it waits.
struct DialogRecord {
    os::Window window = 0;
    DialogTemplate layout{};
    os::WindowProc proc = nullptr;
    std::vector<ControlState> controls;
    bool visible = false;
    SDL_GLContext gl = nullptr;
    ImGuiContext* imgui = nullptr;
    int repaints = 0;
    bool paintQueued = false;
};

// Records are held by value, so creating a dialog can move every record: a pointer from find is
// not kept across anything that may create one.
std::vector<DialogRecord> dialogs;
DialogRecord* creating = nullptr;  // the record whose window is being created

DialogRecord* find(os::Window w) {
    for (DialogRecord& d : dialogs)
        if (d.window == w && w != 0) return &d;
    return nullptr;
}

void queuePaint(DialogRecord& d) {
    // Every call restarts the countdown; paint posts another MSG_PAINT while it is above zero, so
    // one input event gives four frames: the first, then one each for 3, 2 and 1.
    d.repaints = REPAINT_FRAMES;
    // Only one MSG_PAINT is queued at a time, and none for a hidden dialog or one without an ImGui
    // context.
    if (!d.paintQueued && d.visible && d.imgui) {
        d.paintQueued = true;
        os::postMessage(d.window, os::MSG_PAINT, 0, 0);
    }
}

uint32_t eventWindowId(const SDL_Event& e) {
    switch (e.type) {
        case SDL_WINDOWEVENT: return e.window.windowID;
        case SDL_KEYDOWN:
        case SDL_KEYUP: return e.key.windowID;
        case SDL_TEXTINPUT: return e.text.windowID;
        case SDL_MOUSEMOTION: return e.motion.windowID;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: return e.button.windowID;
        case SDL_MOUSEWHEEL: return e.wheel.windowID;
        default: return 0;
    }
}

void onEvent(const SDL_Event& e) {
    const uint32_t id = eventWindowId(e);
    if (id == 0) return;
    DialogRecord* d = find(os::windowFromSdl(id));
    if (!d || !d->imgui) return;
    // The event goes to this dialog's own ImGui context; the current one is put back, so whatever
    // the caller was drawing with is left as it was.
    ImGuiContext* previous = ImGui::GetCurrentContext();
    ImGui::SetCurrentContext(d->imgui);
    ImGui_ImplSDL2_ProcessEvent(&e);
    ImGui::SetCurrentContext(previous);
    queuePaint(*d);
}

intptr_t dialogWindowProc(os::Window window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    DialogRecord* d = find(window);
    // During os::createWindow the record is not yet in dialogs: an unknown window is taken to be
    // the one being created, and bound to it.
    if (!d && creating) {
        creating->window = window;
        d = creating;
    }
    if (!d) return 0;
    const intptr_t result = d->proc ? d->proc(window, message, wParam, lParam) : 0;
    if (message == os::MSG_PAINT) {
        d = find(window);  // the procedure may have created other dialogs
        if (d) d->paintQueued = false;
        paint(window);
    }
    return result;
}

bool startImGui(DialogRecord& d) {
    SDL_Window* w = os::sdlWindow(d.window);
    if (!w) return false;
    // The current GL and ImGui contexts are saved here and restored at the end, so creating a
    // dialog does not change the caller's rendering state.
    SDL_GLContext previousGl = SDL_GL_GetCurrentContext();
    SDL_Window* previousWindow = SDL_GL_GetCurrentWindow();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    d.gl = SDL_GL_CreateContext(w);
    // Returns false with no ImGui context made; createDialog goes on regardless.
    if (!d.gl) return false;
    SDL_GL_MakeCurrent(w, d.gl);
    ImGuiContext* previous = ImGui::GetCurrentContext();
    d.imgui = ImGui::CreateContext();
    ImGui::SetCurrentContext(d.imgui);
    ImGui::GetIO().IniFilename = nullptr;  // nothing is persisted between runs
    ImGui::StyleColorsLight();
    ImGuiStyle& style = ImGui::GetStyle();
    style.WindowRounding = 0;
    style.FrameBorderSize = 1;
    ImGui_ImplSDL2_InitForOpenGL(w, d.gl);
    ImGui_ImplOpenGL3_Init("#version 330 core");
    ImGui::SetCurrentContext(previous);
    if (previousGl) SDL_GL_MakeCurrent(previousWindow, previousGl);
    return true;
}

void drawControl(DialogRecord& d, int index, std::vector<int>& clicked) {
    const ControlTemplate& c = d.layout.controls[index];
    ControlState& state = d.controls[static_cast<size_t>(index)];
    // Dialog units become pixels from the corner of the full-window ImGui window, e.g. x = 10
    // becomes 30 pixels.
    ImGui::SetCursorPos(ImVec2(static_cast<float>(c.x) * UNIT_X, static_cast<float>(c.y) * UNIT_Y));
    const ImVec2 size(static_cast<float>(c.width) * UNIT_X, static_cast<float>(c.height) * UNIT_Y);
    // Each control's ImGui ids are scoped by its template id, so two controls with one label, such
    // as every combo's "##list", stay apart.
    ImGui::PushID(c.id);
    switch (c.kind) {
        case ControlKind::PushButton:
            if (ImGui::Button(c.text, size)) clicked.push_back(c.id);
            break;
        case ControlKind::CheckBox: {
            // The check box edits a copy; the state and the clicked list change only on a toggle.
            bool checked = state.checked;
            if (ImGui::Checkbox(c.text, &checked)) {
                state.checked = checked;
                clicked.push_back(c.id);
            }
            break;
        }
        case ControlKind::ComboBox: {
            ImGui::SetNextItemWidth(size.x);
            // With no valid selection, such as -1, the closed list shows an empty text.
            const char* preview = state.selection >= 0 && state.selection < static_cast<int>(state.items.size())
                                      ? state.items[static_cast<size_t>(state.selection)].c_str() : "";
            // The list drops down to the control's template height.
            ImGui::SetNextWindowSizeConstraints(ImVec2(0, 0), ImVec2(size.x, size.y * 1.5f));
            if (ImGui::BeginCombo("##list", preview)) {
                for (size_t i = 0; i < state.items.size(); ++i) {
                    const bool selected = static_cast<int>(i) == state.selection;
                    // Choosing an item only updates the state: a combo box adds nothing to
                    // clicked.
                    if (ImGui::Selectable(state.items[i].c_str(), selected)) state.selection = static_cast<int>(i);
                    if (selected) ImGui::SetItemDefaultFocus();
                }
                ImGui::EndCombo();
            }
            break;
        }
    }
    ImGui::PopID();
}

}  // namespace

DialogControls dialogControls(os::Window w) {
    DialogRecord* d = find(w);
    // The pointers point into the record and hold only until dialogs next grows.
    return d ? DialogControls{&d->layout, &d->controls} : DialogControls{};
}

// Drawn every frame from the states: nothing to do at once.
void controlsChanged(os::Window) {}

os::Window createDialog(const DialogTemplate& layout, os::WindowProc proc, intptr_t initParam) {
    static bool hooked = false;
    // The event hook is installed on the first dialog only, and serves all of them through find.
    if (!hooked) {
        os::addEventHook(onEvent);
        hooked = true;
    }
    DialogRecord record;
    record.layout = layout;
    record.proc = proc;
    record.controls.resize(static_cast<size_t>(layout.controlCount));
    // `creating` points at this local copy while the window is made, since the record enters
    // dialogs only once a window exists.
    DialogRecord pending = record;
    creating = &pending;
    const int width = static_cast<int>(static_cast<float>(layout.width) * UNIT_X);
    const int height = static_cast<int>(static_cast<float>(layout.height) * UNIT_Y);
    // The procedure is not told about creation: MSG_INITDIALOG comes once the controls exist.
    const os::WindowProc userProc = pending.proc;
    pending.proc = nullptr;
    const os::Window w = os::createWindow(layout.caption, width, height, dialogWindowProc, os::hasVideo());
    creating = nullptr;
    if (!w) return 0;
    pending.window = w;
    pending.proc = userProc;
    dialogs.push_back(pending);
    DialogRecord& d = dialogs.back();
    // Without video no ImGui context is made: the dialog is never drawn, yet its states,
    // dialogClick and MSG_INITDIALOG still work.
    if (os::hasVideo()) startImGui(d);
    d.visible = true;
    os::showWindow(w, true);
    os::sendMessage(w, os::MSG_INITDIALOG, 0, initParam);
    // Found again: the procedure may have created dialogs during MSG_INITDIALOG and moved this
    // record.
    queuePaint(*find(w));
    return w;
}

void endDialog(os::Window dialog, int) {
    DialogRecord* d = find(dialog);
    if (!d) return;
    // The record and its control states stay; only the window is hidden, and paint skips it from
    // now on.
    d->visible = false;
    os::showWindow(dialog, false);
}

bool dialogVisible(os::Window dialog) {
    const DialogRecord* d = find(dialog);
    return d && d->visible;
}

void paint(os::Window dialogWindow) {
    DialogRecord* d = find(dialogWindow);
    if (!d || !d->visible || !d->imgui) return;
    SDL_Window* w = os::sdlWindow(dialogWindow);
    SDL_GLContext previousGl = SDL_GL_GetCurrentContext();
    SDL_Window* previousWindow = SDL_GL_GetCurrentWindow();
    SDL_GL_MakeCurrent(w, d->gl);
    ImGuiContext* previous = ImGui::GetCurrentContext();
    ImGui::SetCurrentContext(d->imgui);

    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    ImGui::SetNextWindowPos(ImVec2(0, 0));
    // One borderless ImGui window covers the whole SDL window, so control positions are pixels
    // from its corner.
    ImGui::SetNextWindowSize(ImGui::GetIO().DisplaySize);
    ImGui::Begin("##dialog", nullptr,
                 ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings |
                     ImGuiWindowFlags_NoBringToFrontOnFocus);
    std::vector<int> clicked;
    for (int i = 0; i < d->layout.controlCount; ++i) drawControl(*d, i, clicked);
    ImGui::End();
    ImGui::Render();
    int width = 0, height = 0;
    SDL_GL_GetDrawableSize(w, &width, &height);
    glViewport(0, 0, width, height);
    glClearColor(0.94f, 0.94f, 0.94f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
    SDL_GL_SwapWindow(w);

    ImGui::SetCurrentContext(previous);
    if (previousGl) SDL_GL_MakeCurrent(previousWindow, previousGl);
    // The handle is taken now because a handler of the commands below may create dialogs and move
    // this record.
    const os::Window self = d->window;
    if (d->repaints > 0) {
        --d->repaints;
        d->paintQueued = true;
        os::postMessage(self, os::MSG_PAINT, 0, 0);
    }
    for (int id : clicked) os::sendMessage(self, os::MSG_COMMAND, static_cast<uintptr_t>(id), 0);
}

}  // namespace dialog
