// Renders a whole song: every note of every instrument, then the mix, the effects and the master.
#pragma once
#include <cstdint>
#include <vector>

#include "song.h"
#include "voice.h"

namespace synth {

// How near a render lands to its loudness target (LU), unless its ceiling leaves no room for it.
inline constexpr double loudnessTolerance = 0.5;

struct Rendered {
    StereoBus audio;
    double preLimiterGainDb = 0;  // gain the loudness target applied before the limiter
    double loudnessLufs = 0;      // integrated loudness of `audio` (silentLevel for silence)
};

Rendered renderSong(const Song& song);

// One scheduled note of the arrangement.
struct ScheduledNote {
    int instrument;
    NoteRequest request;
};

// The arrangement unrolled into notes in time order (stable for equal times).
std::vector<ScheduledNote> scheduleNotes(const Song& song, const SongClock& clock);

}  // namespace synth
