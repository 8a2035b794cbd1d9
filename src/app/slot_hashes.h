// The texture stage's results as lines of texgen/texture_hash.h, one per program in slot order, on
// stdout: the browser's player prints them (?hashes) to be compared with the desktop's bitmaps.
#pragma once

// Runs the whole stage of the chosen show (showTables) on a device of `width` x `height` without a
// window, as the player's start does, printing each program's line. Returns the exit code: 0, or 1
// when no device can be created.
int printSlotHashes(int width, int height);
