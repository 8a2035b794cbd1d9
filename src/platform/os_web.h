// The browser's side of the operating-system layer, for the other platform files that sit on the
// page: the main window is the page's canvas, which the GL device draws into. The engine sees only
// os.h.
#pragma once
#include "platform/os.h"

namespace os {

// The canvas's element, as emscripten's html5 functions name it (the page has one: id "canvas").
constexpr const char* CANVAS = "#canvas";
// The canvas's drawing buffer in pixels, first made the size it is shown at (its CSS size times the
// device's pixel ratio), so a present fills it exactly.
void canvasDrawableSize(int& width, int& height);

}  // namespace os
