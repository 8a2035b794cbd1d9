#include "mesh/mesh_normals.h"

#include <cmath>

#include "mesh/mesh_builder.h"

namespace {

struct Diff {
    double x, y, z;
};

Diff operator-(const GridPoint& a, const GridPoint& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }

// The last column has no column to its right. Where it repeats column 0 (closed shapes end on the
// 360-degree column) it takes column 0's normal, which is what wrapping to column 1 gives and keeps the
// seam smooth; elsewhere (planes, boxes) it uses the backward difference to column cols - 1. The rows
// close the same way: where every point of the last row repeats the first row's (a torus ends on its
// 360-degree ring), the first row takes the differences of an inner row and the last row its normals.
// On open shapes the first and last rows lean their U differences diagonally, in opposite directions,
// which on a closed surface would crease it along the ring where they meet.
constexpr double SEAM_EPSILON = 1e-9;

bool samePoint(const GridPoint& last, const GridPoint& first) {
    const double scale = 1 + std::fabs(first.x) + std::fabs(first.y) + std::fabs(first.z);
    return std::fabs(last.x - first.x) <= SEAM_EPSILON * scale && std::fabs(last.y - first.y) <= SEAM_EPSILON * scale &&
           std::fabs(last.z - first.z) <= SEAM_EPSILON * scale;
}

// U runs along the columns and V along the rows. The first row of an open grid takes U diagonally
// down to the next row, the last row diagonally up from the previous one; c0 and c1 are the column
// pair U spans.
// Inlined into the loop over a row: the call with its eight arguments cost more than the differences.
[[gnu::always_inline]] inline void differences(int i, int j, int c0, int c1, int rows, int stride, bool closedRows,
                                               Diff& u, Diff& v) {
    const GridPoint* g = meshGrid;
    if (i == 0 && !closedRows) {
        u = g[stride + c1] - g[c0];
        v = g[stride + j] - g[j];
    } else if (i < rows) {
        u = g[i * stride + c1] - g[i * stride + c0];
        v = g[(i + 1) * stride + j] - g[i * stride + j];
    } else {
        u = g[(i - 1) * stride + c1] - g[i * stride + c0];
        v = g[i * stride + j] - g[(i - 1) * stride + j];
    }
}

bool repeatsFirstRow(int rows, int stride) {
    const GridPoint* first = meshGrid;
    const GridPoint* last = meshGrid + rows * stride;
    for (int j = 0; j < stride; ++j)
        if (!samePoint(last[j], first[j])) return false;
    return true;
}

void copyNormals(GridPoint& to, const GridPoint& from) {
    to.nx = from.nx;
    to.ny = from.ny;
    to.nz = from.nz;
}

[[gnu::always_inline]] inline void normalAt(GridPoint& p, const Diff& u, const Diff& v, int m) {
    double nx = u.y * v.z - u.z * v.y;
    double ny = u.z * v.x - u.x * v.z;
    double nz = u.x * v.y - u.y * v.x;
    const double length = std::sqrt(nx * nx + ny * ny + nz * nz);
    if (length != 0) {
        double k = 1 / length;
        if (m < 2) k = -m * k;
        if (m == 3) k = -k;
        nx *= k;
        ny *= k;
        nz *= k;
    }
    if (m == 2) {
        const double toOrigin = std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z);
        if (toOrigin != 0) {
            nx = -p.x / toOrigin;
            ny = -p.y / toOrigin;
            nz = -p.z / toOrigin;
        }
    }
    p.nx = nx;
    p.ny = ny;
    p.nz = nz;
}

}  // namespace

void computeGridNormals(int rows, int cols, uint8_t normMode) {
    const int stride = cols + 1;
    // A grid without rows or columns makes no triangles; its single line of points has no neighbours.
    if (rows == 0 || cols == 0) {
        for (int k = 0; k < (rows + 1) * stride; ++k) meshGrid[k].nx = meshGrid[k].ny = meshGrid[k].nz = 0;
        return;
    }
    const int m = normMode - 1;
    const bool closedRows = repeatsFirstRow(rows, stride);
    Diff u, v;
    for (int i = 0; i <= rows; ++i) {
        GridPoint* row = meshGrid + i * stride;
        for (int j = 0; j < cols; ++j) {
            differences(i, j, j, j + 1, rows, stride, closedRows, u, v);
            normalAt(row[j], u, v, m);
        }
        GridPoint& last = row[cols];
        if (samePoint(last, row[0])) {
            copyNormals(last, row[0]);
            // The toward-the-origin normal belongs to the point itself.
            if (m == 2) normalAt(last, u, v, m);
        } else {
            differences(i, cols, cols - 1, cols, rows, stride, closedRows, u, v);
            normalAt(last, u, v, m);
        }
    }
    // A repeated point has the same toward-the-origin normal already.
    if (m != 2 && closedRows)
        for (int j = 0; j < stride; ++j) copyNormals(meshGrid[rows * stride + j], meshGrid[j]);
}
