// Vertex normals of an evaluated grid, from the differences to neighbouring points. Internal to the
// mesh builder.
#pragma once
#include <cstdint>

// Writes nx, ny, nz of every point of the (rows + 1) x (cols + 1) grid in meshGrid, as normMode asks:
// 0 and 5+ the unit normal U x V, 1 the zero vector, 2 and 4 the negated unit normal, 3 the unit
// vector from the point toward the device origin (the camera's look-at point).
void computeGridNormals(int rows, int cols, uint8_t normMode);
