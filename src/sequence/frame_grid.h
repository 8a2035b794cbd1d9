// The frame grid of runs on the virtual clock: frame k of a playback at N frames a second runs at
// show time k * 1000 / N ms. Offscreen rendering, the probes and seeking all step the show on it,
// so the same frames give the same state whoever runs them.
#pragma once
#include <cmath>
#include <cstdint>

// Show time of frame k at `fps` frames a second, in whole milliseconds (k * 1000 / fps, truncated).
inline uint32_t frameTickMs(uint32_t frameIndex, int fps) {
    return static_cast<uint32_t>(static_cast<uint64_t>(frameIndex) * 1000u / static_cast<uint64_t>(fps));
}

// The frame a playback at `fps` shows at `seconds`: the last one that starts at or before it.
inline uint32_t frameAtSeconds(double seconds, int fps) {
    return static_cast<uint32_t>(std::floor(seconds * fps + 1e-9));
}

// The last frame whose tick, in whole milliseconds as frameTickMs gives it, is at or before `ms`: the
// frames a clock reading `ms` has started. (frameAtSeconds counts exact times instead, so frame 1 at
// 60 frames a second starts at 16.67 ms there and at 16 ms here.)
inline uint32_t lastFrameStartedByMs(uint32_t ms, int fps) {
    return static_cast<uint32_t>(((static_cast<uint64_t>(ms) + 1) * static_cast<uint64_t>(fps) - 1) / 1000u);
}
