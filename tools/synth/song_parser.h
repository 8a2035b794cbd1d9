// Reads the song language (see docs/song-language.md). Every error names its line and column.
#pragma once
#include <stdexcept>
#include <string>
#include <string_view>

#include "song.h"

namespace synth {

struct SongError : std::runtime_error {
    int line;    // 1-based; 0 when the file itself could not be read
    int column;  // 1-based; 0 when the whole line is at fault
    SongError(int line_, int column_, const std::string& message);
};

Song parseSong(std::string_view text);
// Reads and parses a file; errors carry the path in their message.
Song loadSong(const std::string& path);

}  // namespace synth
