// The show clock and the director that turns it into show state once per frame.
#pragma once
#include <cstdint>


struct DirectorState {
    double showTime = 0;        // ms since show start; 0 before it
    double showStartTick = 0;   // tick count at show start
    int32_t animStartTick = 0;  // tick count at show start, read just before showStartTick
    int32_t directorEnabled = 0;
    double eventTime = 0;       // scheduled time of the event being carried out
    uint8_t eventDone[256];
};
extern DirectorState director;

// Back to the state at process start: the director, the start copies, every slide and path.
void resetDirector();
// Takes the start copies, clears the run state, enables the director and starts the clock. Drops
// the seek cache (sequence/show_seek.h), whose snapshots belong to the run before.
void showStart();
// A disabled director leaves the show state alone at every frame (a seek or a reload sets it).
void enableDirector(bool enabled);
// Moves the show clock `ms` back (forward when negative): the show's time reads that much less.
void holdBackShowClock(double ms);
// Advances the clock, runs the due events and the running animations.
void directorUpdate();
