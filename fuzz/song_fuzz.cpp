// The song parser on untrusted text: a song parses or is refused with a SongError naming its line;
// any other exception escapes and counts as a crash. Songs that parse get their clock and, when
// they are of a length a soundtrack could have, their notes scheduled. Short songs with automation
// curves are rendered too, since the curves are only evaluated there (per block of the mix and per
// control step of each voice), and encoded as WAV: the mix must be finite and under its ceiling, its
// true peak included.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string_view>
#include <vector>

#include "encode.h"
#include "loudness.h"
#include "render.h"
#include "song_parser.h"

namespace {

constexpr int MAX_SCHEDULED_BARS = 512;
// A render of this size takes milliseconds: three seconds of audio, a few dozen notes.
constexpr int64_t MAX_RENDERED_SAMPLES = 3 * 44100;
constexpr size_t MAX_RENDERED_NOTES = 48;

void checkMix(const synth::Song& song, const synth::StereoBus& mix) {
    // The limiter's promise, with the tolerance of float rounding.
    const double ceiling = synth::dbToGain(song.master.ceiling + 1e-3);
    for (const std::vector<float>* channel : {&mix.left, &mix.right}) {
        for (size_t i = 0; i < channel->size(); ++i) {
            if (std::fabs((*channel)[i]) <= ceiling) continue;  // false for NaN too
            std::fprintf(stderr, "sample %zu is %g, over the ceiling %g\n", i, double((*channel)[i]), ceiling);
            __builtin_trap();
        }
    }
    // The limiter holds the true peak, the points between samples too.
    const double truePeak = synth::truePeakDb(mix);
    if (!(truePeak <= song.master.ceiling + 1e-3)) {
        std::fprintf(stderr, "true peak %g dBFS, over the ceiling %g dBFS\n", truePeak, song.master.ceiling);
        __builtin_trap();
    }
}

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
    const int64_t samples = clock.totalSamples(song.tail);
    const size_t notes = synth::scheduleNotes(song, clock).size();
    if (song.automations.empty() || samples > MAX_RENDERED_SAMPLES || notes > MAX_RENDERED_NOTES) return 0;
    const synth::Rendered rendered = synth::renderSong(song);
    checkMix(song, rendered.audio);
    (void)synth::encodeWav(rendered.audio);
    return 0;
}
