// Writes a rendered mix to disk. Both return an error message, empty on success.
#pragma once
#include <string>

#include "voice.h"

namespace synth {

// Ogg Vorbis, stereo 44.1 kHz, variable bit rate at the given quality (-0.1 .. 1).
std::string writeOgg(const StereoBus& audio, const std::string& path, float quality = 0.5f);

// 16-bit PCM WAV, with seeded triangular dither so that quiet tails fade smoothly.
std::string writeWav(const StereoBus& audio, const std::string& path);

}  // namespace synth
