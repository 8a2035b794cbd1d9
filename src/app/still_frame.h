// One frame of the show, shown in the main window and left there: the frame a playback on the virtual
// clock shows at a given time, drawn exactly as --render draws it (the browser's page uses it for
// links to a moment and for comparing its pictures with the desktop's).
#pragma once

// Opens the main window, starts the show on the virtual clock at `width` x `height`, runs it to the
// frame shown at `seconds` at `fps` frames a second and presents that frame. The device stays, so the
// picture stays. Returns the exit code: 0, or 1 when there is no display or no device.
int showStillFrame(double seconds, int fps, int width, int height);
