// Offscreen rendering on a virtual clock: frame k of a playback at N frames per second is shown at
// show time k * 1000 / N ms, so the same command always gives the same pictures.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// The end of a stretch given as --to: `toSeconds`, or the end of the show when it is negative.
double stretchEndSeconds(double toSeconds);
#include "platform/gfx.h"
#include "sequence/frame_grid.h"

// Starts the os layer headless and a device without a window of `width` x `height` pixels (GL on
// the window-system-free driver, or the recording device when no pixels are wanted), with the
// camera at its initial state and the working blocks allocated; no content. On failure returns
// false with the reason in `error`.
bool startOffscreenDevice(int width, int height, gfx::Backend backend, std::string& error);
// Starts the show offscreen as Start does, on the virtual clock at 0: startOffscreenDevice, then
// content, show start, scene 2. On failure returns false with the reason in `error`. An interrupt
// stops the texture stage part-way: the caller looks at os::interruptSignal() before going on.
bool startOffscreen(int width, int height, gfx::Backend backend, std::string& error);
// The show's start of startOffscreen on a device already created (any device: offscreen or on a
// window): content, show start and scene 2 on the virtual clock at 0, frames counted from 0.
void startOnVirtualClock();
// Runs the show up to frame `target` (drawing the last few frames before it so that frame grabs
// feed back as in playback) and leaves frame `target` in the back buffer. Each drawn frame is
// finished before the next, so that an interrupt is seen between frames; false when one stopped it.
bool advanceToFrame(uint32_t target, int fps);
// Runs only the director, frame by frame, up to frame `target`: nothing is drawn.
void runDirectorToFrame(uint32_t target, int fps);
// startOffscreen on GL, with the reason of a failure on stderr.
bool startOffscreenPictures(int width, int height);
// The back buffer as R, G, B, A rows, top row first, alpha forced opaque.
std::vector<uint8_t> readFrameRgba();
// The back buffer as R, G, B rows, top row first, read in that order by the driver; into `out`
// (width * height * 3 bytes) or a new buffer.
std::vector<uint8_t> readFrameRgb();
void readFrameRgb(uint8_t* out);
// An offscreen run stopped by an interrupt: says so with what became of the output (`outcome`,
// "OUT is not written"), releases the device and returns the exit code of the signal.
int interruptedRun(const std::string& outcome);
