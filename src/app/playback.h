// What the player adds around the show's own loop: seeking, looping, and figures on stderr. None of
// it runs unless its option was given.
#pragma once

struct PlaybackOptions {
    double seekSeconds = 0;
    bool loop = false;
    bool stats = false;
};
extern PlaybackOptions playback;

// Called once the show has started (content loaded, clock running): keeps what a loop restores and
// brings the show to the seek point by running its frames without drawing.
void afterShowStart();
// Called after every frame of the main loop.
void afterFrame();
// Brings the director to `seconds` by running 60 frames a second without drawing, then lets the
// real clock continue from there.
void seekShow(double seconds);
