// The outline of an Ogg Vorbis file: its length, and its loudness for drawing its waveform, decoded
// once, on demand.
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
// The file's length in seconds, from the position of its last sample, without decoding it. False,
// with the reason naming the path, when the file cannot be read as filePeaks reads it or is not Ogg
// Vorbis.
bool fileSeconds(const std::string& path, double& seconds, std::string& error);

}  // namespace audio
