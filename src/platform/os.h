// The operating-system layer: windows, a message queue, display modes, cursor, message box and the
// tick count, with the behaviour the shell was written against.
//
// Windows are identified by small integers. Each has a procedure that receives its messages;
// creating a window delivers MSG_CREATE to it before createWindow returns. The message queue is our
// own: platform events (close box, key presses) become window messages when the queue is pumped by
// peekMessage or getMessage, and postQuitMessage appends MSG_QUIT.
//
// The layer can run headless (no video at all): windows then exist only as records, nothing is
// shown, and only posted messages arrive. Tests use that to drive the shell's loop.
#pragma once
#include <cstdint>

namespace os {

using Window = int;  // 0 is "no window"

enum Message : uint32_t {
    MSG_NULL = 0,
    MSG_CREATE = 0x0001,
    MSG_DESTROY = 0x0002,
    MSG_PAINT = 0x000F,
    MSG_CLOSE = 0x0010,
    MSG_QUIT = 0x0012,
    MSG_KEYDOWN = 0x0100,
    MSG_INITDIALOG = 0x0110,
    MSG_COMMAND = 0x0111,
};

// MSG_KEYDOWN's wParam: the key's code, the character for printable keys ('a', ' ', '0'), these for
// the others.
enum Key : uint32_t {
    KEY_ESCAPE = 27,
    KEY_RIGHT = (1u << 30) | 79,
    KEY_LEFT = (1u << 30) | 80,
    KEY_DOWN = (1u << 30) | 81,
    KEY_UP = (1u << 30) | 82,
    KEY_HOME = (1u << 30) | 74,
    KEY_END = (1u << 30) | 77,
};

struct Msg {
    Window window = 0;
    uint32_t message = MSG_NULL;
    uintptr_t wParam = 0;
    intptr_t lParam = 0;
};

using WindowProc = intptr_t (*)(Window window, uint32_t message, uintptr_t wParam, intptr_t lParam);

enum class Video { Headless, Offscreen, Sdl };
// Starts the layer. Sdl: opens SDL's video; falls back to nothing and returns false when it fails
// or finds no display (an invisible driver that was not asked for by name). Offscreen: as
// Headless, and a graphics device started later without a window prefers the window-system-free
// driver (unless video already runs), so its pictures do not depend on a display.
// Pumping the queue turns a platform quit request or an interrupt (see interrupt.h) into one
// MSG_CLOSE for the first live window.
bool init(Video video);
void shutdown();
bool hasVideo();

// Creates a top-level window, hidden, of the given outer size. Delivers MSG_CREATE to `proc`
// before returning. Returns 0 on failure.
Window createWindow(const char* title, int width, int height, WindowProc proc, bool openGl);
// Default handling: MSG_CLOSE destroys the window (which delivers MSG_DESTROY); everything else
// is ignored. Returns 0.
intptr_t defWindowProc(Window window, uint32_t message, uintptr_t wParam, intptr_t lParam);
void destroyWindow(Window window);
bool windowExists(Window window);
void showWindow(Window window, bool show);
bool windowVisible(Window window);
// Position and outer size; fullScreen makes it a desktop-sized borderless full-screen window.
void setWindowPos(Window window, int x, int y, int width, int height);
void setFullScreen(Window window, bool fullScreen);
void setResizable(Window window, bool resizable);
void updateWindow(Window window);

// The queue. peekMessage tells whether a message is waiting without removing it; getMessage
// removes the first one (waiting for one if none is there) and returns false for MSG_QUIT.
bool peekMessage();
bool getMessage(Msg* msg);
void translateMessage(const Msg* msg);
intptr_t dispatchMessage(const Msg* msg);
// Calls the window's procedure at once (as a control notifying its dialog does).
intptr_t sendMessage(Window window, uint32_t message, uintptr_t wParam, intptr_t lParam);
void postMessage(Window window, uint32_t message, uintptr_t wParam, intptr_t lParam);
void postQuitMessage(int exitCode);
int queuedMessageCount();

// The main loop: calls `pass` until it returns false, then `end`. On the desktop it returns after
// `end`; in the browser, where each animation frame runs one pass, it returns at once and the
// passes and `end` come later.
void runLoop(bool (*pass)(), void (*end)());
// How long one pass of the main loop should take at most, in milliseconds: 0 on the desktop, where
// a pass may take as long as it needs; in the browser, which shows nothing (not even a progress bar)
// until a pass returns, a long task stops after this long and goes on in the next pass.
uint32_t passMilliseconds();
// Replaces the platform's figure until the layer starts again (tests of a start in pieces).
void setPassMillisecondsForTesting(uint32_t milliseconds);
// Whether the program may start threads of its own: the desktop's may; the browser's build has none
// (there, work that could go to worker threads stays on the calling one).
bool threadsAvailable();

// Display modes of the primary display, smallest first (width, then height, then depth, then
// refresh). False after the last one.
struct DisplayMode {
    int width = 0, height = 0;
    int bitsPerPixel = 0;    // as the platform reports it (RGB888 reports 24)
    int bytesPerPixel = 0;   // 4 for every 32-bit-per-pixel format
    int refreshRate = 0;
};
bool enumDisplaySettings(int modeNumber, DisplayMode* mode);
// Replaces the platform's list (tests, and headless runs that list the usual sizes). Null restores.
void setDisplayModesForTesting(const DisplayMode* modes, int count);

void setCursorNone();
void showCursor(bool show);
// Shows a message box; without a display the text goes to stderr.
void messageBox(const char* text, const char* caption, bool error);

// Milliseconds since the layer started, as an unsigned 32-bit count. A virtual clock can replace
// it: offscreen rendering advances it frame by frame so the same command gives the same pictures.
uint32_t tickCount();
void setVirtualClock(bool enabled, uint32_t now);
void advanceVirtualClock(uint32_t now);
// Moves the real clock so that it reads `now` at this instant (seeking a running show).
void setRealClockTo(uint32_t now);

}  // namespace os
