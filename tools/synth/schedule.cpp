#include <algorithm>

#include "render.h"

namespace synth {

namespace {

int64_t noteStart(const SongClock& clock, const Instrument& inst, int64_t globalStep) {
    int64_t start = clock.stepStart(globalStep);
    if (globalStep % 2 == 1) start += int64_t(inst.swing * clock.samplesPerStep);
    return start;
}

}  // namespace

std::vector<ScheduledNote> scheduleNotes(const Song& song, const SongClock& clock) {
    std::vector<ScheduledNote> out;
    for (const ArrangeEntry& entry : song.arrangement) {
        for (int bar = entry.firstBar; bar < entry.endBar && bar < clock.bars; ++bar) {
            for (int index : entry.patterns) {
                const Pattern& p = song.patterns[index];
                const int barsLong = p.steps / song.stepsPerBar;
                const int firstStep = (bar % barsLong) * song.stepsPerBar;  // long patterns follow the bar grid
                for (const PatternNote& note : p.notes) {
                    if (note.step < firstStep || note.step >= firstStep + song.stepsPerBar) continue;
                    const Instrument& inst = song.instruments[note.instrument];
                    int64_t global = int64_t(bar) * song.stepsPerBar + (note.step - firstStep);
                    int64_t start = noteStart(clock, inst, global);
                    int64_t end = noteStart(clock, inst, global + note.length);
                    NoteRequest req{start, end - start, double(note.pitch), note.velocity,
                                    mixSeed(uint32_t(start), uint32_t(note.instrument * 131 + note.pitch + 7))};
                    out.push_back({note.instrument, req});
                }
            }
        }
    }
    std::stable_sort(out.begin(), out.end(), [](const ScheduledNote& a, const ScheduledNote& b) {
        return a.request.start < b.request.start;
    });
    return out;
}

}  // namespace synth
