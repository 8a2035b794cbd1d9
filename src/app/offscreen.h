// Offscreen rendering on a virtual clock: frame k of a playback at N frames per second is shown at
// show time k * 1000 / N ms, so the same command always gives the same pictures.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/gfx.h"
#include "sequence/frame_grid.h"

// Starts the os layer headless and a device without a window of `width` x `height` pixels (GL on
// the window-system-free driver, or the recording device when no pixels are wanted), with the
// camera at its initial state and the working blocks allocated; no content. On failure returns
// false with the reason in `error`.
bool startOffscreenDevice(int width, int height, gfx::Backend backend, std::string& error);
// Starts the show offscreen as Start does, on the virtual clock at 0: startOffscreenDevice, then
// content, show start, scene 2. On failure returns false with the reason in `error`.
bool startOffscreen(int width, int height, gfx::Backend backend, std::string& error);
// Runs the show up to frame `target` (drawing the last few frames before it so that frame grabs
// feed back as in playback) and leaves frame `target` in the back buffer.
void advanceToFrame(uint32_t target, int fps);
// Runs only the director, frame by frame, up to frame `target`: nothing is drawn.
void runDirectorToFrame(uint32_t target, int fps);
// startOffscreen on GL, with the reason of a failure on stderr.
bool startOffscreenPictures(int width, int height);
// The back buffer as R, G, B, A rows, top row first, alpha forced opaque.
std::vector<uint8_t> readFrameRgba();
bool writePng(const std::string& path, const std::vector<uint8_t>& rgba, int width, int height);
// Entry points of the options.
int renderOneFrame(const std::string& out, double seconds, int fps, int width, int height);
int renderFrameRange(const std::string& dir, double from, double to, int fps, int width, int height);
