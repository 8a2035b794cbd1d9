// The audio layer: one library, one stream from a file, play. Any failure leaves a stream that plays
// nothing; the show then runs silent and the layer says so once on stderr.
#pragma once
#include <cstdint>

namespace audio {

using Stream = int;  // 0: a stream that plays nothing

// Opens the output device at `frequency` Hz. False when there is none.
bool init(int frequency);
void shutdown();
// Creates a stream of a whole Ogg Vorbis file. Returns 0 when the file cannot be opened or decoded.
Stream streamCreateFile(const char* path);
// Starts the stream from its beginning (restart) or where it stopped.
void channelPlay(Stream stream, bool restart);
// Starts the stream at `seconds` into it.
void channelPlayFrom(Stream stream, double seconds);
// Playback position in seconds, or a negative value when nothing plays.
double channelPosition(Stream stream);
bool channelPlaying(Stream stream);

}  // namespace audio
