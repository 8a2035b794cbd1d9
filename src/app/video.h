// The whole show rendered offscreen and encoded with its soundtrack.
#pragma once
#include <string>

#include "app/soundtrack.h"

// Pipes every frame from `fromSeconds` to `toSeconds` (negative: the end of the show) to ffmpeg
// (H.264, yuv420p) with the matching stretch of the soundtrack muxed in, padded with silence where
// the soundtrack ends first; progress on stderr. The video is written under a temporary name and
// renamed to `out` only when ffmpeg has finished it; an interrupt (Ctrl-C, SIGTERM) stops ffmpeg,
// removes the unfinished file and returns 128 + the signal number.
int renderVideo(const std::string& out, int fps, int width, int height, const SoundtrackSource& soundtrack,
                double fromSeconds = 0, double toSeconds = -1);

// ffmpeg's container for an output name by its extension (".mp4" gives "mp4"); null when the
// name does not end in one of videoExtensionList().
const char* videoContainerFor(const std::string& out);
const char* videoExtensionList();
