// The whole show rendered offscreen and encoded with its soundtrack.
#pragma once
#include <string>

// Pipes every frame from `fromSeconds` to `toSeconds` (negative: the end of the show) to ffmpeg
// (H.264, yuv420p) with the matching stretch of vortelle.ogg muxed in; progress on stderr.
int renderVideo(const std::string& out, int fps, int width, int height, const char* executablePath,
                double fromSeconds = 0, double toSeconds = -1);
