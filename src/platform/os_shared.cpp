// The message queue, the show's clock and the test's display modes, alike on every platform.
#include "platform/os_shared.h"

#include <cstddef>
#include <deque>
#include <vector>

namespace os {
namespace {

// resetSharedState replaces all of this at once, so the layer's init and shutdown empty the queue
// and drop the virtual clock, the offset and the test modes.
struct SharedState {
    std::deque<Msg> queue;
    bool virtualClock = false;
    uint32_t virtualNow = 0;
    double clockOffset = 0;  // added to the real clock so that it reads what setRealClockTo asked
    bool useTestModes = false;
    std::vector<DisplayMode> testModes;
};
SharedState shared;

}  // namespace

void resetSharedState() { shared = SharedState{}; }

// First in, first out; false only when the queue is empty, with msg left untouched.
bool takeMessage(Msg* msg) {
    if (shared.queue.empty()) return false;
    *msg = shared.queue.front();
    shared.queue.pop_front();
    return true;
}

void translateMessage(const Msg*) {}

intptr_t dispatchMessage(const Msg* msg) {
    return msg->window ? sendMessage(msg->window, msg->message, msg->wParam, msg->lParam) : 0;
}

// A destroyed or unknown window has no procedure, so the message is dropped and 0 returned.
intptr_t sendMessage(Window window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    const WindowProc proc = liveWindowProc(window);
    return proc ? proc(window, message, wParam, lParam) : 0;
}

void postMessage(Window window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    shared.queue.push_back(Msg{window, message, wParam, lParam});
}

void postQuitMessage(int exitCode) { shared.queue.push_back(Msg{0, MSG_QUIT, static_cast<uintptr_t>(exitCode), 0}); }

int queuedMessageCount() { return static_cast<int>(shared.queue.size()); }

uint32_t tickCount() {
    if (shared.virtualClock) return shared.virtualNow;
    // The double truncates to 64 bits and then wraps to 32: an offset of 3800 and 1200 real
    // milliseconds read 5000.
    return static_cast<uint32_t>(static_cast<int64_t>(realMilliseconds() + shared.clockOffset));
}

void setRealClockTo(uint32_t now) {
    shared.virtualClock = false;
    // Taken against this instant, so later reads give now plus the real time since: now 5000 at
    // real 1200 gives an offset of 3800.
    shared.clockOffset = static_cast<double>(now) - realMilliseconds();
}

void setVirtualClock(bool enabled, uint32_t now) {
    shared.virtualClock = enabled;
    shared.virtualNow = now;
}

void advanceVirtualClock(uint32_t now) { shared.virtualNow = now; }

// True while test modes are in use; answered then tells whether the index is in range, so listing
// stops at the list's end.
bool testDisplayMode(int modeNumber, DisplayMode* mode, bool* answered) {
    if (!shared.useTestModes) return false;
    *answered = modeNumber >= 0 && modeNumber < static_cast<int>(shared.testModes.size());
    if (*answered) *mode = shared.testModes[static_cast<size_t>(modeNumber)];
    return true;
}

void setDisplayModesForTesting(const DisplayMode* modes, int count) {
    shared.useTestModes = modes != nullptr;
    // Null assigns an empty range, and the platform's modes answer again.
    shared.testModes.assign(modes, modes ? modes + count : modes);
}

}  // namespace os
