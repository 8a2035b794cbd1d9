// The SDL side of the operating-system layer, for the other platform files that sit on SDL: the GL
// device presents into an os window, and the dialogs feed SDL's events to their widgets. The engine
// sees only os.h.
#pragma once
#include <SDL2/SDL.h>

#include <cstdint>

#include "platform/os.h"

namespace os {

SDL_Window* sdlWindow(Window window);  // null when headless or when there is no such window
Window windowFromSdl(uint32_t sdlWindowId);
// Sees every platform event before it becomes a message.
using EventHook = void (*)(const SDL_Event& event);
void setEventHook(EventHook hook);

}  // namespace os
