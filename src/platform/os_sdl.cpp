// The operating-system layer over SDL2 (or over nothing, headless).
#include <SDL2/SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/interrupt.h"
#include "platform/os.h"
#include "platform/os_shared.h"
#include "platform/os_sdl.h"

namespace os {
namespace {

struct WindowRecord {
    bool live = false;
    WindowProc proc = nullptr;
    SDL_Window* sdl = nullptr;
    bool visible = false;
};

struct OsState {
    bool initialised = false;
    bool video = false;
    std::vector<WindowRecord> windows{1};  // index = handle; 0 unused
    std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
    EventHook hooks[MAX_EVENT_HOOKS] = {};
    bool closeRequested = false;  // a quit event or an interrupt has been turned into a close
    uint32_t passMilliseconds = 0;  // a pass of the main loop may take as long as it needs
    std::vector<SDL_Window*> retired;  // destroyed windows, hidden until shutdown
};
OsState s;

void eventHook(const SDL_Event& e) {
    for (EventHook hook : s.hooks)
        if (hook) hook(e);
}

WindowRecord* find(Window w) {
    if (w <= 0 || w >= static_cast<int>(s.windows.size())) return nullptr;
    WindowRecord& r = s.windows[static_cast<size_t>(w)];
    return r.live ? &r : nullptr;
}

// The first live window is the main window: a request to end the program closes it, which ends
// the show exactly as its close box does.
void requestClose() {
    if (s.closeRequested) return;
    for (size_t i = 1; i < s.windows.size(); ++i)
        if (s.windows[i].live) {
            postMessage(static_cast<Window>(i), MSG_CLOSE, 0, 0);
            s.closeRequested = true;
            return;
        }
}

static_assert(uint32_t{KEY_RIGHT} == uint32_t{SDLK_RIGHT} && uint32_t{KEY_LEFT} == uint32_t{SDLK_LEFT} &&
              uint32_t{KEY_DOWN} == uint32_t{SDLK_DOWN} && uint32_t{KEY_UP} == uint32_t{SDLK_UP} &&
              uint32_t{KEY_HOME} == uint32_t{SDLK_HOME} && uint32_t{KEY_END} == uint32_t{SDLK_END} &&
              uint32_t{KEY_ESCAPE} == uint32_t{SDLK_ESCAPE});

// Platform events become window messages.
void translateEvent(const SDL_Event& e) {
    if (e.type == SDL_QUIT) {
        requestClose();
    } else if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE) {
        if (Window w = windowFromSdl(e.window.windowID)) postMessage(w, MSG_CLOSE, 0, 0);
    } else if (e.type == SDL_KEYDOWN) {
        if (Window w = windowFromSdl(e.key.windowID))
            postMessage(w, MSG_KEYDOWN, static_cast<uintptr_t>(e.key.keysym.sym), 0);
    } else if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_EXPOSED) {
        if (Window w = windowFromSdl(e.window.windowID)) postMessage(w, MSG_PAINT, 0, 0);
    }
}

void pump() {
    if (interruptSignal()) requestClose();
    if (!s.video) return;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        eventHook(e);
        translateEvent(e);
    }
}

// SDL falls back to its invisible drivers when no display answers; a window there would never be
// seen, so they count as a display only when asked for by name.
bool hasDisplay() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver) return false;
    const bool invisible = !std::strcmp(driver, "offscreen") || !std::strcmp(driver, "dummy");
    const char* requested = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    return !invisible || (requested && std::strstr(requested, driver));
}

}  // namespace

bool startSdlVideo() {
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    return SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
}

bool addEventHook(EventHook hook) {
    for (EventHook& slot : s.hooks)
        if (slot == hook) return true;
    for (EventHook& slot : s.hooks)
        if (!slot) return slot = hook, true;
    return false;
}

void removeEventHook(EventHook hook) {
    for (EventHook& slot : s.hooks)
        if (slot == hook) slot = nullptr;
}

bool init(Video video) {
    EventHook hooks[MAX_EVENT_HOOKS];
    std::copy(std::begin(s.hooks), std::end(s.hooks), hooks);
    s = OsState{};
    resetSharedState();
    std::copy(std::begin(hooks), std::end(hooks), s.hooks);
    s.initialised = true;
    // Prefer the window-system-free driver: the pictures then do not depend on a display.
    if (video == Video::Offscreen && !SDL_WasInit(SDL_INIT_VIDEO)) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (video == Video::Sdl) {
        SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
        s.video = startSdlVideo();
        if (!s.video) return false;
        if (!hasDisplay()) {
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
            s.video = false;
            return false;
        }
    }
    return true;
}

void shutdown() {
    for (size_t i = 1; i < s.windows.size(); ++i)
        if (s.windows[i].sdl) SDL_DestroyWindow(s.windows[i].sdl);
    for (SDL_Window* w : s.retired) SDL_DestroyWindow(w);
    if (s.video) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    s = OsState{};
    resetSharedState();
}

bool hasVideo() { return s.video; }

Window createWindow(const char* title, int width, int height, WindowProc proc, bool openGl) {
    WindowRecord r;
    r.live = true;
    r.proc = proc;
    if (s.video) {
        const Uint32 flags = SDL_WINDOW_HIDDEN | (openGl ? static_cast<Uint32>(SDL_WINDOW_OPENGL) : 0u);
        r.sdl = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
        if (!r.sdl) return 0;
    }
    s.windows.push_back(r);
    const Window w = static_cast<Window>(s.windows.size() - 1);
    sendMessage(w, MSG_CREATE, 0, 0);
    return w;
}

intptr_t defWindowProc(Window window, uint32_t message, uintptr_t, intptr_t) {
    if (message == MSG_CLOSE) destroyWindow(window);
    return 0;
}

void destroyWindow(Window window) {
    WindowRecord* r = find(window);
    if (!r) return;
    sendMessage(window, MSG_DESTROY, 0, 0);
    r = find(window);
    if (!r) return;
    // The graphics device may still draw through the window's surface while the program releases
    // it after the message loop, so the platform window only goes at shutdown.
    if (r->sdl) {
        SDL_HideWindow(r->sdl);
        s.retired.push_back(r->sdl);
    }
    *r = WindowRecord{};
}

bool windowExists(Window window) { return find(window) != nullptr; }

void showWindow(Window window, bool show) {
    WindowRecord* r = find(window);
    if (!r) return;
    r->visible = show;
    if (r->sdl) {
        if (show) {
            SDL_ShowWindow(r->sdl);
            SDL_RaiseWindow(r->sdl);
        } else {
            SDL_HideWindow(r->sdl);
        }
    }
}

bool windowVisible(Window window) {
    const WindowRecord* r = find(window);
    return r && r->visible;
}

void setWindowPos(Window window, int x, int y, int width, int height) {
    WindowRecord* r = find(window);
    if (!r || !r->sdl) return;
    SDL_SetWindowPosition(r->sdl, x, y);
    SDL_SetWindowSize(r->sdl, width, height);
}

void setFullScreen(Window window, bool fullScreen) {
    WindowRecord* r = find(window);
    if (!r || !r->sdl) return;
    SDL_DisplayMode desktop;
    if (fullScreen && SDL_GetDesktopDisplayMode(0, &desktop) == 0) {
        // Covering the desktop first makes full screen work where no window manager honours the
        // full-screen request (a bare X server).
        SDL_SetWindowBordered(r->sdl, SDL_FALSE);
        SDL_SetWindowPosition(r->sdl, 0, 0);
        SDL_SetWindowSize(r->sdl, desktop.w, desktop.h);
    }
    SDL_SetWindowFullscreen(r->sdl, fullScreen ? static_cast<Uint32>(SDL_WINDOW_FULLSCREEN_DESKTOP) : 0u);
}

void setResizable(Window window, bool resizable) {
    WindowRecord* r = find(window);
    if (r && r->sdl) SDL_SetWindowResizable(r->sdl, resizable ? SDL_TRUE : SDL_FALSE);
}

void updateWindow(Window window) {
    if (find(window)) sendMessage(window, MSG_PAINT, 0, 0);
}

SDL_Window* sdlWindow(Window window) {
    const WindowRecord* r = find(window);
    return r ? r->sdl : nullptr;
}

Window windowFromSdl(uint32_t sdlWindowId) {
    for (size_t i = 1; i < s.windows.size(); ++i)
        if (s.windows[i].live && s.windows[i].sdl && SDL_GetWindowID(s.windows[i].sdl) == sdlWindowId)
            return static_cast<Window>(i);
    return 0;
}

bool peekMessage() {
    pump();
    return queuedMessageCount() > 0;
}

bool getMessage(Msg* msg) {
    while (!takeMessage(msg)) {
        if (interruptSignal()) requestClose();
        if (queuedMessageCount() > 0) continue;
        if (!s.video) {
            *msg = Msg{0, MSG_QUIT, 0, 0};  // nothing can ever arrive
            return false;
        }
        SDL_Event e;
        if (SDL_WaitEventTimeout(&e, 100)) {
            eventHook(e);
            translateEvent(e);
        }
    }
    return msg->message != MSG_QUIT;
}

void runLoop(bool (*pass)(), void (*end)()) {
    while (pass()) {
    }
    end();
}

uint32_t passMilliseconds() { return s.passMilliseconds; }

void setPassMillisecondsForTesting(uint32_t milliseconds) { s.passMilliseconds = milliseconds; }

bool threadsAvailable() { return true; }

bool enumDisplaySettings(int modeNumber, DisplayMode* mode) {
    if (modeNumber < 0) return false;
    if (bool answered = false; testDisplayMode(modeNumber, mode, &answered)) return answered;
    if (!s.video) return false;
    const int count = SDL_GetNumDisplayModes(0);
    if (modeNumber >= count) return false;
    // SDL lists the largest first; the show expects the smallest first.
    SDL_DisplayMode m;
    if (SDL_GetDisplayMode(0, count - 1 - modeNumber, &m) != 0) return false;
    mode->width = m.w;
    mode->height = m.h;
    mode->bitsPerPixel = static_cast<int>(SDL_BITSPERPIXEL(m.format));
    mode->bytesPerPixel = static_cast<int>(SDL_BYTESPERPIXEL(m.format));
    mode->refreshRate = m.refresh_rate;
    return true;
}

void setCursorNone() {
    if (s.video) SDL_ShowCursor(SDL_DISABLE);
}

void showCursor(bool show) {
    if (s.video) SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE);
}

void messageBox(const char* text, const char* caption, bool error) {
    const char* driver = s.video ? SDL_GetCurrentVideoDriver() : nullptr;
    const bool canShow = driver && std::strcmp(driver, "offscreen") != 0 && std::strcmp(driver, "dummy") != 0;
    if (canShow && SDL_ShowSimpleMessageBox(error ? SDL_MESSAGEBOX_ERROR : SDL_MESSAGEBOX_INFORMATION, caption, text,
                                            nullptr) == 0)
        return;
    std::fprintf(stderr, "%s: %s\n", caption, text);
}

// Whole milliseconds, so that the show's clock counts as SDL's timers do.
double realMilliseconds() {
    const auto elapsed = std::chrono::steady_clock::now() - s.start;
    return static_cast<double>(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
}

WindowProc liveWindowProc(Window window) {
    const WindowRecord* r = find(window);
    return r ? r->proc : nullptr;
}

}  // namespace os
