// PNG output.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Encodes R, G, B, A rows, top row first, as a PNG in memory. False when the encoder fails.
bool encodePngRgba(const uint8_t* rgba, int width, int height, std::vector<uint8_t>& png);
// Encodes and writes (see writeWholeFile for how the file is replaced). False with a message naming
// the path and the reason when it cannot be written.
bool writePngRgba(const std::string& path, const uint8_t* rgba, int width, int height, std::string& error);
bool writePngRgba(const std::string& path, const uint8_t* rgba, int width, int height);
