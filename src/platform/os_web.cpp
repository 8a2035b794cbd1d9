// The operating-system layer in the browser (emscripten's html5 API). The main window is the page's
// canvas; the page lays it out (4:3, as large as the page allows) and shows the dialogs
// (dialog_web.cpp). Key presses and the page becoming visible again arrive between passes of the
// main loop and are queued as the window messages the desktop's events become; each animation frame
// runs one pass.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/os.h"
#include "platform/os_shared.h"
#include "platform/os_web.h"

namespace os {
namespace {

struct WindowRecord {
    bool live = false;
    WindowProc proc = nullptr;
    bool visible = false;
};

struct OsState {
    bool initialised = false;
    bool page = false;  // events from the page (Video::Sdl); headless otherwise
    std::vector<WindowRecord> windows{1};  // index = handle; 0 unused
    double startMs = 0;       // the page's clock when the layer started
    bool (*pass)() = nullptr;  // the main loop run by the animation frames
    void (*end)() = nullptr;
    // A long task stops after this long and goes on in the next pass, so that the page (and a
    // progress bar) is drawn between them, a couple of times a 60 Hz display's frames.
    uint32_t passMilliseconds = 30;
};
OsState s;

WindowRecord* find(Window w) {
    if (w <= 0 || w >= static_cast<int>(s.windows.size())) return nullptr;
    WindowRecord& r = s.windows[static_cast<size_t>(w)];
    return r.live ? &r : nullptr;
}

// The first live window is the main window, the canvas.
Window mainWindow() {
    for (size_t i = 1; i < s.windows.size(); ++i)
        if (s.windows[i].live) return static_cast<Window>(i);
    return 0;
}

// The page's names of the keys that have no character, as the desktop's key codes.
struct NamedKey {
    const char* name;
    uint32_t code;
};
const NamedKey NAMED_KEYS[] = {
    {"Escape", KEY_ESCAPE}, {"ArrowRight", KEY_RIGHT}, {"ArrowLeft", KEY_LEFT}, {"ArrowDown", KEY_DOWN},
    {"ArrowUp", KEY_UP},    {"Home", KEY_HOME},        {"End", KEY_END},        {"Enter", '\r'},
    {"Tab", '\t'},          {"Backspace", '\b'},
};

uint32_t keyCode(const EmscriptenKeyboardEvent& e) {
    const auto* key = reinterpret_cast<const unsigned char*>(e.key);
    if (key[0] && !key[1]) return static_cast<uint32_t>(std::tolower(key[0]));
    for (const NamedKey& k : NAMED_KEYS)
        if (!std::strcmp(e.key, k.name)) return k.code;
    // Any other key (a modifier, a function key) still ends the show: give it a code of its own.
    return (1u << 30) | static_cast<uint32_t>(e.keyCode & 0xFFFF);
}

// Keys reach the main window while it is shown; on the start screen they belong to the page's
// controls, so they are left to the browser.
EM_BOOL onKeyDown(int, const EmscriptenKeyboardEvent* e, void*) {
    const Window w = mainWindow();
    const WindowRecord* r = find(w);
    if (!r || !r->visible) return EM_FALSE;
    postMessage(w, MSG_KEYDOWN, keyCode(*e), 0);
    return EM_TRUE;
}

// A page shown again is drawn again, as an exposed window is.
EM_BOOL onVisibilityChange(int, const EmscriptenVisibilityChangeEvent* e, void*) {
    if (e->hidden) return EM_FALSE;
    for (size_t i = 1; i < s.windows.size(); ++i)
        if (s.windows[i].live && s.windows[i].visible) postMessage(static_cast<Window>(i), MSG_PAINT, 0, 0);
    return EM_FALSE;
}

// The program ends with its main loop, as a desktop process does: the layer lets go of the page
// (its key and visibility handlers, full screen) and the page is told.
void runPass() {
    if (s.pass()) return;
    emscripten_cancel_main_loop();
    s.end();
    shutdown();
    EM_ASM({
        if (Module.page && Module.page.loopEnded) Module.page.loopEnded();
    });
}

// The page's controls for the canvas: shown or not, and the cursor over it.
EM_JS(void, pageShowCanvas, (int shown), {
    if (Module.page && Module.page.showCanvas) Module.page.showCanvas(!!shown);
});
EM_JS(void, pageSetCursor, (int shown), {
    var canvas = Module.canvas;
    if (canvas) canvas.style.cursor = shown ? "" : "none";
});
EM_JS(void, pageSetTitle, (const char* title), { document.title = UTF8ToString(title); });
// Full screen needs the user's recent click (Start); a refusal leaves the show in the page.
EM_JS(void, pageFullScreen, (int on), {
    var canvas = Module.canvas;
    if (on && canvas && canvas.requestFullscreen) {
        canvas.requestFullscreen().catch(function(e) { console.warn("vortelle: full screen refused: " + e.message); });
    } else if (!on && document.fullscreenElement) {
        document.exitFullscreen().catch(function() {});
    }
});
// The screen's size in device pixels.
EM_JS(int, screenPixelsWide, (), { return Math.round(screen.width * (window.devicePixelRatio || 1)); });
EM_JS(int, screenPixelsHigh, (), { return Math.round(screen.height * (window.devicePixelRatio || 1)); });

// The back-buffer sizes offered: the usual 4:3 sizes that fit the screen (the smallest always).
const DisplayMode PAGE_MODES[] = {
    {640, 480, 32, 4, 60}, {800, 600, 32, 4, 60}, {1024, 768, 32, 4, 60}, {1280, 960, 32, 4, 60},
    {1600, 1200, 32, 4, 60}, {2048, 1536, 32, 4, 60},
};

}  // namespace

bool init(Video video) {
    s = OsState{};
    resetSharedState();
    s.initialised = true;
    s.startMs = emscripten_get_now();
    if (video != Video::Sdl) return true;
    s.page = true;
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, onKeyDown);
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, onVisibilityChange);
    return true;
}

void shutdown() {
    if (s.page) {
        emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, nullptr);
        emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, nullptr);
        pageFullScreen(0);
    }
    s = OsState{};
    resetSharedState();
}

bool hasVideo() { return s.page; }

Window createWindow(const char* title, int, int, WindowProc proc, bool) {
    WindowRecord r;
    r.live = true;
    r.proc = proc;
    s.windows.push_back(r);
    const Window w = static_cast<Window>(s.windows.size() - 1);
    if (s.page && w == mainWindow()) pageSetTitle(title);
    sendMessage(w, MSG_CREATE, 0, 0);
    return w;
}

intptr_t defWindowProc(Window window, uint32_t message, uintptr_t, intptr_t) {
    if (message == MSG_CLOSE) destroyWindow(window);
    return 0;
}

void destroyWindow(Window window) {
    if (!find(window)) return;
    const bool main = window == mainWindow();
    sendMessage(window, MSG_DESTROY, 0, 0);
    WindowRecord* r = find(window);
    if (!r) return;
    *r = WindowRecord{};
    if (s.page && main) {
        pageFullScreen(0);
        pageShowCanvas(0);
    }
}

bool windowExists(Window window) { return find(window) != nullptr; }

void showWindow(Window window, bool show) {
    WindowRecord* r = find(window);
    if (!r) return;
    r->visible = show;
    if (s.page && window == mainWindow()) pageShowCanvas(show ? 1 : 0);
}

bool windowVisible(Window window) {
    const WindowRecord* r = find(window);
    return r && r->visible;
}

// The page lays the canvas out; a window's position and size mean nothing there.
void setWindowPos(Window, int, int, int, int) {}

void setFullScreen(Window window, bool fullScreen) {
    if (s.page && find(window) && window == mainWindow()) pageFullScreen(fullScreen ? 1 : 0);
}

// The canvas always follows the page's size.
void setResizable(Window, bool) {}

void updateWindow(Window window) {
    if (find(window)) sendMessage(window, MSG_PAINT, 0, 0);
}

void canvasDrawableSize(int& width, int& height) {
    double cssWidth = 0, cssHeight = 0;
    emscripten_get_element_css_size(CANVAS, &cssWidth, &cssHeight);
    const double ratio = emscripten_get_device_pixel_ratio();
    const int wantWidth = static_cast<int>(std::lround(cssWidth * ratio));
    const int wantHeight = static_cast<int>(std::lround(cssHeight * ratio));
    emscripten_get_canvas_element_size(CANVAS, &width, &height);
    if (wantWidth > 0 && wantHeight > 0 && (wantWidth != width || wantHeight != height)) {
        emscripten_set_canvas_element_size(CANVAS, wantWidth, wantHeight);
        width = wantWidth;
        height = wantHeight;
    }
}

// Page events are queued as they come, between passes: there is nothing to pump.
bool peekMessage() { return queuedMessageCount() > 0; }

bool getMessage(Msg* msg) {
    if (!takeMessage(msg)) {
        *msg = Msg{0, MSG_QUIT, 0, 0};  // nothing can arrive while a pass runs
        return false;
    }
    return msg->message != MSG_QUIT;
}


void runLoop(bool (*pass)(), void (*end)()) {
    s.pass = pass;
    s.end = end;
    // Every animation frame, without unwinding the caller: runLoop returns at once.
    emscripten_set_main_loop(runPass, 0, EM_FALSE);
    EM_ASM({
        if (Module.page && Module.page.loopStarted) Module.page.loopStarted();
    });
}

uint32_t passMilliseconds() { return s.passMilliseconds; }

void setPassMillisecondsForTesting(uint32_t milliseconds) { s.passMilliseconds = milliseconds; }

// Built without -pthread: a thread could not start, and its failure would abort (no exceptions).
bool threadsAvailable() { return false; }

bool enumDisplaySettings(int modeNumber, DisplayMode* mode) {
    if (modeNumber < 0) return false;
    if (bool answered = false; testDisplayMode(modeNumber, mode, &answered)) return answered;
    if (!s.page) return false;
    const int wide = screenPixelsWide(), high = screenPixelsHigh();
    int fitting = 0;
    for (const DisplayMode& m : PAGE_MODES)
        if (fitting == 0 || (m.width <= wide && m.height <= high)) ++fitting;
    if (modeNumber >= fitting) return false;
    *mode = PAGE_MODES[modeNumber];
    return true;
}

void setCursorNone() {
    if (s.page) pageSetCursor(0);
}

void showCursor(bool show) {
    if (s.page) pageSetCursor(show ? 1 : 0);
}

// Messages go to stderr, which the page shows.
void messageBox(const char* text, const char* caption, bool) { std::fprintf(stderr, "%s: %s\n", caption, text); }

double realMilliseconds() { return emscripten_get_now() - s.startMs; }

WindowProc liveWindowProc(Window window) {
    const WindowRecord* r = find(window);
    return r ? r->proc : nullptr;
}

}  // namespace os
