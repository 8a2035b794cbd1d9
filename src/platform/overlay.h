// The authoring overlay: Dear ImGui panels drawn over the show's window. The picture is presented into
// the window as always; the overlay's output is drawn over it before the swap, so the back buffer the
// show draws into (and what captures and read-backs see) never holds a panel. The panels are app code
// and call ImGui directly; this layer owns the ImGui context, feeds it the window's events and draws it.
#pragma once
#include <cstdint>

#include "platform/gfx.h"
#include "platform/os.h"

namespace overlay {

// Starts ImGui on the GL device's context, over `window` (which the device presents into). False when
// there is no such window or device (offscreen).
bool start(os::Window window);
void stop();
bool active();
// Begins the panels of one frame; the caller then builds them with ImGui and calls endFrame before
// the frame is presented.
void beginFrame();
void endFrame();
// Whether the panels take the mouse or the keyboard this frame (the picture then must not).
bool wantsMouse();
bool wantsKeyboard();
// A texture slot as ImGui draws it (ImGui::Image): its GL texture, rows in the slot's order.
uint64_t textureId(gfx::Texture texture);

}  // namespace overlay
