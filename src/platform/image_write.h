// PNG output: 8 bits a channel, deflated by zlib at its fastest level.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Channels of the pixels handed to the encoder, packed rows, top row first, 1 byte a channel.
enum class PngPixels : int { Rgb = 3, Rgba = 4 };

// Encodes `width` x `height` pixels as a PNG in memory (R, G, B rows give an opaque picture).
// False when the encoder fails.
bool encodePng(const uint8_t* pixels, PngPixels layout, int width, int height, std::vector<uint8_t>& png);
bool encodePngRgba(const uint8_t* rgba, int width, int height, std::vector<uint8_t>& png);
// Encodes and writes (see writeWholeFile for how the file is replaced). False with a message naming
// the path and the reason when it cannot be written.
bool writePngRgba(const std::string& path, const uint8_t* rgba, int width, int height, std::string& error);
bool writePngRgba(const std::string& path, const uint8_t* rgba, int width, int height);
