// A progress bar in the main window while the texture programs run, once they have taken longer
// than half a second, so a slow start does not look like a hang; redrawn at most ten times a second.
#pragma once
#include <cstdint>

// Starts timing; the bar appears after half a second.
void beginStartupProgress();
void endStartupProgress();
// The texture stage's hook: draws the bar and presents it when it is due.
void startupProgress(uint32_t done, uint32_t total);
