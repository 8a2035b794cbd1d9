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
// Hooks see every platform event before it becomes a message: the dialogs' widgets and the authoring
// overlay each add one. Adding a hook twice keeps one; false when all MAX_EVENT_HOOKS are taken.
using EventHook = void (*)(const SDL_Event& event);
constexpr int MAX_EVENT_HOOKS = 4;
bool addEventHook(EventHook hook);
void removeEventHook(EventHook hook);
// Starts SDL's video (and with it its events) leaving SIGINT and SIGTERM to interrupt.h: SDL's own
// handlers would turn them into a quit event the offscreen loops never read. True when it started.
bool startSdlVideo();

}  // namespace os
