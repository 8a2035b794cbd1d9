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
// Where a pass of the main loop may not take long (os::passMilliseconds), the texture stage is left
// running (shell.starting) and the main loop's passes carry it on with continueStart, the progress
// bar shown between them; elsewhere the whole start is done before this returns.
void startWithSettings();
// Runs the texture stage on for about os::passMilliseconds and, once it is done, the rest of the
// start. Does nothing unless shell.starting.
void continueStart();
