// A whole show, or a stretch of it, on one page: frames every few seconds in a grid, each labelled
// with the show time of the frame it shows and its bar and beat.
#pragma once
#include <cstdint>
#include <string>

// Frames every `everySeconds` from `fromSeconds` to `toSeconds` (negative: the end of the show).
int renderContactSheet(const std::string& out, double everySeconds, int columns, int width, int height, int fps,
                       double fromSeconds = 0, double toSeconds = -1);
// Grid size of a sheet: cells = frames taken, rows = cells / columns rounded up.
int contactSheetCells(double everySeconds, double fromSeconds = 0, double toSeconds = -1);
// The frame cell n shows: the first frame of the playback at `fps` that starts at or after its time,
// so a cell on a cut shows the new scene.
uint32_t contactSheetFrame(int cell, double everySeconds, double fromSeconds, int fps);
// "84.480s 44.0": the frame's show time in whole milliseconds, then bar.beat counted from 0 as the
// show language writes times (`at bar 44 beat 0`).
std::string contactSheetLabel(uint32_t showMs);
