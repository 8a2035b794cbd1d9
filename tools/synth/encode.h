// Encodes a rendered mix and writes it to disk. A file is encoded whole in memory, then written
// through the platform's writeWholeFile: under a temporary name beside it, renamed into place only
// when every byte and the close succeeded, so a failed write leaves nothing under the name asked.
#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "voice.h"

namespace synth {

// Ogg Vorbis, stereo 44.1 kHz, variable bit rate at the given quality (-0.1 .. 1), with `title` as
// its TITLE tag (none when empty). Returns an error message, empty on success.
std::string encodeOgg(const StereoBus& audio, std::vector<uint8_t>& bytes, const std::string& title = {},
                      float quality = 0.5f);

// 16-bit PCM WAV, with seeded triangular dither so that quiet tails fade smoothly.
std::vector<uint8_t> encodeWav(const StereoBus& audio);

// Encode and write; the error names the file and the reason ("cannot write a.ogg: File too large").
std::string writeOgg(const StereoBus& audio, const std::string& path, const std::string& title = {},
                     float quality = 0.5f);
std::string writeWav(const StereoBus& audio, const std::string& path);

// A sample as both encoders take it, full scale ±1. A mix is finite and under its ceiling, but the
// encoders turn samples into integers, where NaN or a value past the type is undefined: NaN becomes
// silence and anything past full scale is held at it.
inline float encodableSample(float s) { return std::isnan(s) ? 0.0f : std::clamp(s, -1.0f, 1.0f); }

}  // namespace synth
