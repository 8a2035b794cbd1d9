// The audio layer: one library, one stream from a file, play. Any failure leaves a stream that plays
// nothing; the show then runs silent and the layer says so once on stderr.
#pragma once
#include <cstdint>

#include "platform/file_read.h"

namespace audio {

using Stream = int;  // 0: a stream that plays nothing

// The most a stream file may hold: several times 154 s of Vorbis at its highest quality.
constexpr FileLimit STREAM_FILE_LIMIT{64u << 20, "a soundtrack"};

// Opens the output device at `frequency` Hz. False when there is none.
bool init(int frequency);
void shutdown();
// Creates a stream of a whole Ogg Vorbis file, read into memory once (through readRegularFile, so a
// directory, a device or a pipe is refused and never waited on) so that starting and moving the
// stream never touches the disk. Returns 0 when the file cannot be read or decoded.
Stream streamCreateFile(const char* path);
// Starts the stream from its beginning (restart) or where it stopped.
void channelPlay(Stream stream, bool restart);
// Starts the stream at `seconds` into it.
void channelPlayFrom(Stream stream, double seconds);
// Stops the stream where it is (channelPlay without restart goes on from there).
void channelPause(Stream stream);
// Moves a playing stream to `seconds` into it. False when nothing plays or the move failed.
bool channelSetPosition(Stream stream, double seconds);
// Seconds into the stream of the sound the device is playing now, counted from the samples the device
// has taken since the stream started (or moved) and the time since it took the last buffer, so it
// advances at the device's own rate. Negative when nothing plays.
double channelPosition(Stream stream);
bool channelPlaying(Stream stream);

// The device's own clock: seconds of sound it has taken since it opened, and the steady-clock time in
// seconds at which it took the last of them. Comparing two readings gives the rate at which the
// device really consumes sound against the wall clock. False without a device.
struct DeviceClock {
    double consumedSeconds = 0;
    double atSeconds = 0;
};
bool deviceClock(DeviceClock& clock);

}  // namespace audio
