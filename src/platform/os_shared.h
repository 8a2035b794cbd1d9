// What the desktop's and the browser's operating-system layers share, for their files only: the
// message queue and the show's clock work the same on both; each platform answers the two
// questions they ask of it (a window's procedure, the real clock).
#pragma once
#include <cstdint>

#include "platform/os.h"

namespace os {

// Each platform defines these two.
WindowProc liveWindowProc(Window window);  // null for no live window, or one without a procedure
double realMilliseconds();                 // a monotonic clock, from when the layer started

// The queue's first message, removed; false when the queue is empty.
bool takeMessage(Msg* msg);
// Back to process start: an empty queue, the real clock without offset, no test display modes.
void resetSharedState();
// The test's display modes, when a test has set them: true with `answered` set to whether there is
// a mode `modeNumber`; false when the platform's own modes count.
bool testDisplayMode(int modeNumber, DisplayMode* mode, bool* answered);

}  // namespace os
