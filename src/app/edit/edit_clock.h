// The authoring mode's show clock: play, pause, single frames, scrubbing, a loop range and slower
// speeds. The director always runs on the 60-frames-a-second grid of the virtual clock (frame k at
// k * 1000 / 60 ms), as offscreen rendering and `showc probe state` run it, so whatever the author does
// the show's state at a time is the state a straight run gives there.
#pragma once
#include <cstdint>

struct EditClock {
    double showMs = 0;       // the time the picture shows
    bool playing = true;
    double speed = 1.0;      // 0.25, 0.5 or 1: the soundtrack plays only at 1
    bool looping = false;    // play loopFromMs .. loopToMs again and again
    double loopFromMs = 0;
    double loopToMs = 0;
    int64_t directorFrame = -1;  // the last grid frame the director ran; -1 before the first
    double directorMs = 0;       // what bringing the director to the frame took, last frame
};
extern EditClock editClock;

// The grid frame shown at `ms` (the last at or before it) and its time.
int64_t gridFrameAt(double ms);
double gridFrameMs(int64_t frame);

// Advances the clock by `realMs` of wall time while playing (at its speed, wrapping in the loop
// range, stopping at the show's end).
void advanceEditClock(double realMs);
// Jumps to `ms` (clamped to the show), paused or not as before; one frame forward or back pauses.
void seekEditClock(double ms);
void stepEditClock(int frames);
// Brings the director to the grid frame of editClock.showMs: frame by frame when that is a short way
// ahead, else through the seek snapshots. Sets the virtual clock to that frame's time.
void syncDirectorToClock();
// Forgets where the director is (after a reload restarted the show).
void directorRestarted();
