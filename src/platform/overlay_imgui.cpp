/*
 * Runs Dear ImGui over an SDL window's OpenGL context, keeping a context of its own and restoring
 * whichever ImGui context was current around each callback. start installs an event hook that
 * feeds SDL events to ImGui and a present overlay that the GL device calls after the picture; stop
 * removes both before it tears ImGui down. Each frame the caller runs beginFrame, builds its
 * panels, then endFrame, which renders the draw data and marks it pending. The next present draws
 * that data once and clears the flag, so a present with no endFrame before it draws no panels.
 */
#include "platform/overlay.h"

#include <SDL2/SDL.h>
#include <epoxy/gl.h>
#include <imgui.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>

#include "platform/gfx_internal.h"
#include "platform/os_sdl.h"

namespace overlay {
namespace {

struct OverlayState {
    ImGuiContext* context = nullptr;
    SDL_Window* window = nullptr;
    uint32_t windowId = 0;
    bool framePending = false;  // endFrame ran; present draws it
};
OverlayState state;

void onEvent(const SDL_Event& e) {
    // Events that arrive before start or after stop are ignored.
    if (!state.context) return;
    // Saving and restoring the current context leaves any other ImGui context the caller had
    // current untouched.
    ImGuiContext* previous = ImGui::GetCurrentContext();
    ImGui::SetCurrentContext(state.context);
    ImGui_ImplSDL2_ProcessEvent(&e);
    ImGui::SetCurrentContext(previous);
}

// Called by the GL device's present with the window's framebuffer bound, after the picture.
void drawOverPicture() {
    if (!state.context || !state.framePending) return;
    ImGuiContext* previous = ImGui::GetCurrentContext();
    ImGui::SetCurrentContext(state.context);
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
    ImGui::SetCurrentContext(previous);
    // Cleared after drawing, so each endFrame's panels are drawn by one present only.
    state.framePending = false;
}

}  // namespace

bool start(os::Window window) {
    state.window = os::sdlWindow(window);
    // The SDL backend is initialised with the current GL context, so there must be one. On failure
    // no ImGui context exists and active() stays false, though state.window may already hold the
    // window.
    if (!state.window || !gfx::deviceExists() || !SDL_GL_GetCurrentContext()) return false;
    state.windowId = SDL_GetWindowID(state.window);
    state.context = ImGui::CreateContext();
    ImGui::SetCurrentContext(state.context);
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // nothing is persisted between runs
    ImGui::StyleColorsDark();
    ImGuiStyle& style = ImGui::GetStyle();
    style.WindowRounding = 2;
    style.Colors[ImGuiCol_WindowBg].w = 0.88f;
    ImGui_ImplSDL2_InitForOpenGL(state.window, SDL_GL_GetCurrentContext());
    ImGui_ImplOpenGL3_Init("#version 330 core");
    os::addEventHook(onEvent);
    gfx::setPresentOverlay(drawOverPicture);
    return true;
}

void stop() {
    if (!state.context) return;
    // The hooks go first, so no event or present can reach the context while it is being
    // destroyed.
    gfx::setPresentOverlay(nullptr);
    os::removeEventHook(onEvent);
    ImGui::SetCurrentContext(state.context);
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext(state.context);
    // Also clears framePending, so a later start never draws a previous run's draw data.
    state = OverlayState{};
}

bool active() { return state.context != nullptr; }

void beginFrame() {
    // Expects active() to be true; the overlay's context stays current afterwards for the caller's
    // panel code and for endFrame.
    ImGui::SetCurrentContext(state.context);
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
}

void endFrame() {
    ImGui::Render();
    state.framePending = true;
}

// Without a context the answer is false and ImGui is not touched.
bool wantsMouse() { return state.context && ImGui::GetIO().WantCaptureMouse; }
bool wantsKeyboard() { return state.context && ImGui::GetIO().WantCaptureKeyboard; }

uint64_t textureId(gfx::Texture texture) {
    const gfx::detail::TextureRecord* t = gfx::detail::record(texture);
    // Zero for a texture slot that has no record.
    return t ? t->glTexture : 0;
}

}  // namespace overlay
