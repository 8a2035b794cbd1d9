// Starting the show once the display settings are known: the same content steps for playback,
// offscreen rendering and the tools' probes.
#pragma once

// Start's content steps: unpack the show and run its texture programs, start the clock, open on
// scene 2 and enable frames. False, with nothing started, when an interrupt stopped the texture
// stage: the run is ending.
bool generateContentAndStartClock();
// The part of Start after the settings are known (from the dialog, or from options that skip it):
// the device on the main window, the content, then the window shown and the soundtrack started.
// After an interrupt during the texture stage it goes no further, and the main loop closes.
void startWithSettings();
