/*
 * Unrolls the arrangement into timed note requests. Pattern notes are first grouped by the pattern
 * bar they start in. Each arrangement bar then picks the matching bar of each of its patterns, and
 * step positions become sample times with the instrument's swing. The list is finally sorted
 * stably by start sample.
 */
#include <algorithm>

#include "render.h"

namespace synth {

namespace {

int64_t noteStart(const SongClock& clock, const Instrument& inst, int64_t globalStep) {
    int64_t start = clock.stepStart(globalStep);
    // Swing delays odd steps only; e.g. swing 0.25 at 5512.5 samples per step moves step 3 later
    // by 1378 samples.
    if (globalStep % 2 == 1) start += int64_t(inst.swing * clock.samplesPerStep);
    return start;
}

// The notes of each pattern by the pattern bar they start in, each bar's in the pattern's order, so
// that scheduling looks only at the notes that play.
std::vector<std::vector<std::vector<const PatternNote*>>> notesByBar(const Song& song) {
    std::vector<std::vector<std::vector<const PatternNote*>>> out(song.patterns.size());
    for (size_t p = 0; p < out.size(); ++p) {
        const Pattern& pattern = song.patterns[p];
        // The parser keeps pattern steps a whole number of bars, so each pattern has at least one
        // bar slot.
        out[p].resize(size_t(pattern.steps / song.stepsPerBar));
        for (const PatternNote& note : pattern.notes) out[p][size_t(note.step / song.stepsPerBar)].push_back(&note);
    }
    return out;
}

}  // namespace

std::vector<ScheduledNote> scheduleNotes(const Song& song, const SongClock& clock) {
    const auto byBar = notesByBar(song);
    std::vector<ScheduledNote> out;
    for (const ArrangeEntry& entry : song.arrangement) {
        for (int bar = entry.firstBar; bar < entry.endBar && bar < clock.bars; ++bar) {
            for (int index : entry.patterns) {
                const auto& bars = byBar[size_t(index)];
                // e.g. a two-bar pattern in song bar 5 plays its bar 1.
                const int patternBar = bar % int(bars.size());  // long patterns follow the bar grid
                const int firstStep = patternBar * song.stepsPerBar;
                for (const PatternNote* note : bars[size_t(patternBar)]) {
                    const Instrument& inst = song.instruments[note->instrument];
                    // The note's offset inside its pattern bar is added to the song bar's first
                    // step: with 16 steps per bar, a note at step 20 of a two-bar pattern in song
                    // bar 5 lands on 5 × 16 + 4 = 84.
                    int64_t global = int64_t(bar) * song.stepsPerBar + (note->step - firstStep);
                    int64_t start = noteStart(clock, inst, global);
                    // The end goes through the same swing as the start, so a note that ends on an
                    // odd step is longer by the swing offset.
                    int64_t end = noteStart(clock, inst, global + note->length);
                    NoteRequest req{start, end - start, double(note->pitch), note->velocity,
                                    mixSeed(uint32_t(start), uint32_t(note->instrument * 131 + note->pitch + 7))};
                    out.push_back({note->instrument, req});
                }
            }
        }
    }
    // Stable, so notes with the same start keep arrangement order.
    std::stable_sort(out.begin(), out.end(), [](const ScheduledNote& a, const ScheduledNote& b) {
        return a.request.start < b.request.start;
    });
    return out;
}

}  // namespace synth
