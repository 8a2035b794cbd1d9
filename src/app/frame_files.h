// Offscreen renders written as PNG files (--render): one frame, or every frame of a stretch.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/image_write.h"

// Encodes and writes a PNG of `layout` pixels; a failure is reported on stderr. An interrupt that came before or
// during the encoding, or that stopped a write blocked on a pipe, leaves nothing written under
// `path` and is not reported: false, and the caller reports os::interruptSignal().
bool writePng(const std::string& path, const std::vector<uint8_t>& pixels, PngPixels layout, int width, int height);
// Entry points of the options.
int renderOneFrame(const std::string& out, double seconds, int fps, int width, int height);
int renderFrameRange(const std::string& dir, double from, double to, int fps, int width, int height);
