// PNG output.
#pragma once
#include <cstdint>
#include <string>

// Writes R, G, B, A rows, top row first. False when the file cannot be written.
bool writePngRgba(const std::string& path, const uint8_t* rgba, int width, int height);
