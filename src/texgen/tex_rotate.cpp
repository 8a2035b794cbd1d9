// Rotation, zoom and repetition: nearest-pixel resampling (truncation, no filtering).
#include <cmath>
#include <numbers>

#include "scene/units.h"
#include "texgen/tex_operators.h"

using namespace tex;

namespace {

// The rotate-and-zoom mapping from destination pixel (x, y) to source position (su, sv):
// su = sx * (U0 + x DU - y DV), sv = sy * (V0 + x DV + y DU).
struct RotZmMap {
    double u0, v0, du, dv, scaleU, scaleV;
};

// Angle in angle steps (DEGREES_PER_ANGLE_STEP) converted with 3.14/180 (not pi/180); zoom 64 is 1:1; the centre
// offset truncates after a real division by 64.
RotZmMap rotZmMap(int cx, int cy, int angle, int zoom, int scaleX, int scaleY) {
    const double degrees = angle * DEGREES_PER_ANGLE_STEP;
    const double theta = degrees * 3.14 / 180;
    const double b1 = (degrees - 45) * 3.14 / 180;
    const double z = zoom;
    const double k = z * side() * 0.0109375;
    const int ox = static_cast<int>((((255 - cx) * side()) / 256 - side() / 2) * zoom / 64.0);
    const int oy = static_cast<int>((((255 - cy) * side()) / 256 - side() / 2) * zoom / 64.0);
    const double h = side() / 2;
    const double c = std::cos(theta), s = std::sin(theta);
    return {h + k * std::sin(b1) + ox * c - oy * s, h - k * std::cos(b1) + ox * s + oy * c,
            z * c / 64, z * s / 64, scaleX / 64.0, scaleY / 64.0};
}

// Columns [first, last) of row y whose samples may fall inside the source: the solution of
// 0 <= start + step * x < side for both coordinates, widened by a pixel against rounding. The
// exact test is still made per pixel.
void sampleSpan(double startU, double stepU, double startV, double stepV, int& first, int& last) {
    double lo = 0, hi = side();
    auto limit = [&lo, &hi](double start, double step) {
        if (step == 0) {
            if (!(start >= 0 && start < side())) hi = -1;
            return;
        }
        double a = (0 - start) / step, b = (side() - start) / step;
        if (a > b) std::swap(a, b);
        lo = std::max(lo, a);
        hi = std::min(hi, b);
    };
    limit(startU, stepU);
    limit(startV, stepV);
    if (!(hi >= lo)) {
        first = last = 0;
        return;
    }
    first = std::max(0, static_cast<int>(std::floor(lo)) - 1);
    last = std::min(side(), static_cast<int>(std::ceil(hi)) + 1);
}

// Calls visit(x, y, samplePixel) for every destination pixel whose sample lies in the source.
template <class Visit>
void forEachSample(const RotZmMap& m, const uint8_t* source, Visit visit) {
    const double limit = side();
    const double stepU = m.scaleU * m.du, stepV = m.scaleV * m.dv;
    for (int y = 0; y < side(); ++y) {
        const double rowU = m.u0 - y * m.dv, rowV = m.v0 + y * m.du;
        int first = 0, last = 0;
        sampleSpan(m.scaleU * rowU, stepU, m.scaleV * rowV, stepV, first, last);
        for (int x = first; x < last; ++x) {
            const double su = m.scaleU * (rowU + x * m.du), sv = m.scaleV * (rowV + x * m.dv);
            if (su >= 0 && su < limit && sv >= 0 && sv < limit)
                visit(x, y, pixel(source, static_cast<int>(su), static_cast<int>(sv)));
        }
    }
}

// ShfMir's wrapped shift: dx = ((a0 + 1) side) / 256, dy = 2 (side - side/2 - ((a1 + 1) side) / 256);
// modes 1-3 mirror the destination, other modes write nothing.
void shiftMirror(uint8_t* bitmap, const uint8_t* source, int shiftX, int shiftY, int mode) {
    if (mode < 0 || mode > 3) return;
    const int n = side();
    const int dx = ((shiftX + 1) * n) / 256;
    const int dy = 2 * (n - n / 2 - ((shiftY + 1) * n) / 256);
    auto wrapOnce = [n](int v) { return v >= n ? v - n : v < 0 ? v + n : v; };
    for (int y = 0; y < n; ++y) {
        const int sy = wrapOnce(y + dy);
        const int ty = (mode & 2) ? n - 1 - y : y;
        for (int x = 0; x < n; ++x) {
            const int tx = (mode & 1) ? n - 1 - x : x;
            copyRgb(pixel(bitmap, tx, ty), pixel(source, wrapOnce(x + dx), sy));
        }
    }
}

// Combines the copies of `source` turned by 0, step, 2 step, ... degrees (pi/180) into `area`;
// samples need 0 < s < side, and a missing sample changes nothing.
template <class Combine>
void rotateCombine(const uint8_t* source, uint8_t* area, int angleStep, Combine combine) {
    const int step = std::max((angleStep * 360) / 256, 15);
    const int half = side() / 2;
    const double limit = side();
    for (double g = 0; g < 360; g += step) {
        const double phi = g * std::numbers::pi / 180;
        const double c = std::cos(phi), s = std::sin(phi);
        for (int y = 0; y < side(); ++y) {
            const int dy = y - half;
            const double rowX = half - dy * s, rowY = half + dy * c;
            uint8_t* q = pixel(area, 0, y);
            for (int x = 0; x < side(); ++x, q += 4) {
                const int dx = x - half;
                const double sx = rowX + dx * c, sy = rowY + dx * s;
                if (sx > 0 && sx < limit && sy > 0 && sy < limit)
                    combine(q, pixel(source, static_cast<int>(sx), static_cast<int>(sy)));
            }
        }
    }
}

}  // namespace

// Rotate and zoom prev; samples outside the source are black.
void RotZm(uint8_t* bitmap, const int32_t* a) {
    const RotZmMap m = rotZmMap(a[0], a[1], a[2], a[3], a[4], a[5]);
    const uint8_t* source = prevOf(bitmap);
    for (uint8_t* p = bitmap; p < bitmap + bitmapBytes(); p += 4) writeRgb(p, 0, 0, 0);
    forEachSample(m, source, [bitmap](int x, int y, const uint8_t* s) { copyRgb(pixel(bitmap, x, y), s); });
}

// Stamp: step #max(a2, 1) rotated and zoomed (scales 64) and added with per-channel saturation;
// outside the stamp nothing is added. Alpha of the stamp is ignored.
void StmpAdd(uint8_t* bitmap, const int32_t* a) {
    const int step = std::max(a[2], 1);
    const uint8_t* source = stepBitmap(step);
    // Stamping the current step reads what this call is writing, so it reads a snapshot instead.
    if (step == texgen.currentStep) {
        std::memcpy(scratchArea(0), bitmap, bitmapBytes());
        source = scratchArea(0);
    }
    const RotZmMap m = rotZmMap(a[0], a[1], a[4], a[3], 64, 64);
    forEachSample(m, source, [bitmap](int x, int y, const uint8_t* s) {
        uint8_t* p = pixel(bitmap, x, y);
        writeRgb(p, saturatingAdd(p[0], s[0]), saturatingAdd(p[1], s[1]), saturatingAdd(p[2], s[2]));
    });
}

void ShfMir(uint8_t* bitmap, const int32_t* a) { shiftMirror(bitmap, prevOf(bitmap), a[0], a[1], a[2]); }

// Rotational repeat: the shifted image, rotated by multiples of max(15, (a2 * 360) / 256) degrees
// (pi/180 here), combined in the scratch area: mode 0 saturating add of all four bytes, mode 1
// per-channel maximum of B, G, R; samples need 0 < s < side. Any other mode leaves the colour 0.
void RotRep(uint8_t* bitmap, const int32_t* a) {
    shiftMirror(bitmap, prevOf(bitmap), a[0], a[1], 0);
    uint8_t* area = scratchArea(0);
    const size_t bytes = bitmapBytes();
    for (size_t i = 0; i < bytes; i += 4) {
        writeRgb(area + i, 0, 0, 0);
        area[i + 3] = bitmap[i + 3];
    }
    const int mode = a[3];
    if (mode == 0) rotateCombine(bitmap, area, a[2], [](uint8_t* q, const uint8_t* p) {
        for (int i = 0; i < 4; ++i) q[i] = saturatingAdd(q[i], p[i]);
    });
    if (mode == 1) rotateCombine(bitmap, area, a[2], [](uint8_t* q, const uint8_t* p) {
        for (int i = 0; i < 3; ++i) q[i] = std::max(q[i], p[i]);
    });
    std::memcpy(bitmap, area, bytes);
}

// Tiling: prev((m x) mod side, (m y) mod side) with m = a0 + 1.
void TileRep(uint8_t* bitmap, const int32_t* a) {
    const int m = a[0] + 1;
    const uint8_t* source = prevOf(bitmap);
    for (int y = 0; y < side(); ++y)
        for (int x = 0; x < side(); ++x)
            copyRgb(pixel(bitmap, x, y), pixel(source, (m * x) % side(), (m * y) % side()));
}
