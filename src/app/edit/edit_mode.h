// The authoring mode: the show plays in a window with panels over it; the author scrubs it, edits its
// source in an editor beside it (saved changes appear at once), and looks inside.
#pragma once
#include <string>

#include "app/soundtrack.h"

struct EditOptions {
    std::string source;  // the show's main source file
    int width = 1280;    // window and back-buffer size
    int height = 720;
    SoundtrackSource soundtrack;
};

// The source `--edit` opens without an argument: content/show/main.show of the checkout the player
// runs from (the current directory, or the one above the program's folder); empty outside a checkout.
std::string defaultEditSource(const char* executablePath);
// Runs the mode until the window is closed (or Ctrl-C / SIGTERM); returns the exit code: 2 when the
// source does not build at the start, 1 when there is no display.
int runEditMode(const EditOptions& options);
