// Reads the song language (see docs/song-language.md). Every error names its line and column.
#pragma once
#include <stdexcept>
#include <string>
#include <string_view>

#include "content/tempo.h"
#include "platform/file_read.h"
#include "song.h"

namespace synth {

// What the synthesizer renders: a song of at most the show's length. Every count the parser reads
// into a loop or a size is bounded by it, so a song text can never ask for more work or memory than
// such a song needs; larger values are refused with their line.
inline constexpr double maxSongSeconds = showTempo::showEndMs / 1000.0;
// Bars and tail together, as the renderer counts them: a song of this many samples ends on the show's end.
inline constexpr int64_t maxSongSamples = int64_t(showTempo::showEndMs) * int64_t(sampleRate) / 1000;
inline constexpr double minTempo = 20, maxTempo = 400;  // beats per minute
inline constexpr int maxBeatsPerBar = 16;
inline constexpr int maxStepsPerBar = 64;
// The most bars of any tempo that fit: 400 BPM with one beat a bar.
inline constexpr int maxSongBars = int(maxSongSeconds * maxTempo / 60.0);
inline constexpr int maxInstruments = 64;
inline constexpr int maxChordNotes = 16;
inline constexpr int maxPatterns = 256;
// Bars times patterns over the arrangement: 64 patterns playing in every bar of the longest song.
inline constexpr int64_t maxPatternPlays = int64_t(64) * maxSongBars;
// Notes the arrangement may start over the whole song: 100 a second, five times the 3217 of the
// soundtrack.
inline constexpr int64_t maxSongNotes = int64_t(100 * maxSongSeconds);
inline constexpr FileLimit SONG_FILE_LIMIT{4u << 20, "a song"};

struct SongError : std::runtime_error {
    int line;    // 1-based; 0 when the file itself could not be read
    int column;  // 1-based; 0 when the whole line is at fault
    SongError(int line_, int column_, const std::string& message);
};

// Whether the song must keep the show's tempo (the soundtrack, so that its bars land on the show's) or
// may take any (--free-tempo, and songs that are not the show's).
enum class TempoRule { any, show };

Song parseSong(std::string_view text, TempoRule tempo = TempoRule::any);
// Reads and parses a file; errors carry the path in their message. A song without a 'title' line
// takes the file's name without its extension.
Song loadSong(const std::string& path, TempoRule tempo = TempoRule::any);

}  // namespace synth
