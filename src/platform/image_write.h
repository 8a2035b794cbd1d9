// PNG output.
#pragma once
#include <cstdint>
#include <string>

// Writes R, G, B, A rows, top row first (see writeWholeFile for how the file is replaced). False
// with a message naming the path and the reason when it cannot be written.
bool writePngRgba(const std::string& path, const uint8_t* rgba, int width, int height, std::string& error);
bool writePngRgba(const std::string& path, const uint8_t* rgba, int width, int height);
