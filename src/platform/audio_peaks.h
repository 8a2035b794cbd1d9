// The loudness outline of an Ogg Vorbis file, for drawing its waveform: decoded once, on demand.
#pragma once
#include <string>
#include <vector>

namespace audio {

// The file's peak sample magnitude (0-1, both channels) in each of `buckets` equal stretches of
// `lengthSeconds` (the file past it is ignored, a shorter file leaves the rest 0). False, with the
// reason, when the file cannot be read (the same regular-file, size-limited reading as the tables)
// or decoded.
bool filePeaks(const std::string& path, double lengthSeconds, int buckets, std::vector<float>& peaks,
               std::string& error);

}  // namespace audio
