// A whole show on one page: frames every few seconds in a grid, each labelled with its time.
#pragma once
#include <string>

int renderContactSheet(const std::string& out, double everySeconds, int columns, int width, int height, int fps);
// Grid size of a sheet: cells = frames taken, rows = cells / columns rounded up.
int contactSheetCells(double everySeconds);
