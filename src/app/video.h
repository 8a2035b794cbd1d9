// The whole show rendered offscreen and encoded with its soundtrack.
#pragma once
#include <string>

// Pipes every frame to ffmpeg (H.264, yuv420p) with vortelle.ogg muxed in; progress on stderr.
int renderVideo(const std::string& out, int fps, int width, int height, const char* executablePath);
