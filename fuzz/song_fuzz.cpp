// The song parser on untrusted text: a song parses or is refused with a SongError naming its line;
// any other exception escapes and counts as a crash. Songs that parse get their clock and, when
// they are of a length a soundtrack could have, their notes scheduled.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "render.h"
#include "song_parser.h"

namespace {

constexpr int MAX_SCHEDULED_BARS = 512;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    synth::Song song;
    try {
        song = synth::parseSong(std::string_view(reinterpret_cast<const char*>(data), size));
    } catch (const synth::SongError& e) {
        if (e.line <= 0) __builtin_trap();  // text given directly always has a line at fault
        return 0;
    }
    const synth::SongClock clock(song);
    if (clock.bars > MAX_SCHEDULED_BARS) return 0;
    (void)clock.totalSamples(song.tail);
    (void)synth::scheduleNotes(song, clock);
    return 0;
}
