// The one tempo of the show and its soundtrack: the show compiler turns bar and beat positions into
// milliseconds with these numbers, and the synthesizer places the song's bars with the same ones, so
// a scene change written at bar 24 lands on the song's bar 24.
#pragma once
#include <cstdint>

namespace showTempo {

inline constexpr int32_t beatsPerMinute = 125;
inline constexpr int32_t beatsPerBar = 4;                          // 4/4
inline constexpr int32_t beatMs = 60000 / beatsPerMinute;          // 480 ms
inline constexpr int32_t barMs = beatMs * beatsPerBar;             // 1920 ms
inline constexpr int32_t barCount = 80;                            // music ends on bar 80
inline constexpr int32_t sectionBars = 8;                          // ten sections of 8 bars
inline constexpr int32_t showEndMs = 154000;                       // the clock ends the show here

static_assert(60000 % beatsPerMinute == 0, "a beat must be a whole number of milliseconds");
static_assert(barCount * barMs <= showEndMs, "the music must end before the show does");

// Bars and beats count from 0; `beat` may carry a fraction.
constexpr double barBeatToMs(int32_t bar, double beat = 0) {
    return double(bar) * barMs + beat * beatMs;
}

}  // namespace showTempo
