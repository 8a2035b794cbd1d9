// Fills, shapes and patterns. None of them writes alpha. FillRct and FillCrc scale positions by
// texSide/255, every other operator here by texSide/256.
#include <cmath>
#include <numbers>

#include "texgen/tex_operators.h"

using namespace tex;

namespace {

void fillRgb(uint8_t* bitmap, uint8_t b, uint8_t g, uint8_t r) {
    uint8_t* end = bitmap + bitmapBytes();
    for (uint8_t* p = bitmap; p < end; p += 4) writeRgb(p, b, g, r);
}

int clampSide(int v) { return std::clamp(v, 0, side()); }

// FillRct's rectangle at side n, before clipping: corner ((a0 - a2/2) * n) / 255, size a2 /255-scaled.
struct Rect {
    int x0, y0, x1, y1;
};
Rect fillRect(const int32_t* a, int n) {
    const int x0 = ((a[0] - a[2] / 2) * n) / 255, y0 = ((a[1] - a[3] / 2) * n) / 255;
    return {x0, y0, x0 + a[2] * n / 255, y0 + a[3] * n / 255};
}

}  // namespace

bool fillRctCovers(const int32_t* a, int n) {
    const Rect r = fillRect(a, n);
    return r.x0 <= 0 && r.y0 <= 0 && r.x1 >= n && r.y1 >= n;
}

// Rectangle, clipped to the bitmap.
void FillRct(uint8_t* bitmap, const int32_t* a) {
    const Rect rect = fillRect(a, side());
    const int x0 = rect.x0, y0 = rect.y0;
    const int x1 = clampSide(rect.x1), y1 = clampSide(rect.y1);
    const uint8_t r = static_cast<uint8_t>(a[4]), g = static_cast<uint8_t>(a[5]), b = static_cast<uint8_t>(a[6]);
    for (int y = std::max(y0, 0); y < y1; ++y)
        for (int x = std::max(x0, 0); x < x1; ++x) writeRgb(pixel(bitmap, x, y), b, g, r);
}

// Disc: centre and radius /255-scaled, integer squared distances, strictly inside.
void FillCrc(uint8_t* bitmap, const int32_t* a) {
    const int cx = scale255(a[0]), cy = scale255(a[1]), r = scale255(a[2]);
    const uint8_t red = static_cast<uint8_t>(a[3]), g = static_cast<uint8_t>(a[4]), b = static_cast<uint8_t>(a[5]);
    for (int y = std::max(cy - r, 0); y < std::min(cy + r, side()); ++y)
        for (int x = std::max(cx - r, 0); x < std::min(cx + r, side()); ++x)
            if ((x - cx) * (x - cx) + (y - cy) * (y - cy) < r * r) writeRgb(pixel(bitmap, x, y), b, g, red);
}

// Vertical gradient: t = y / side in reals, each channel truncated; the last row never quite
// reaches the last-row colour.
void GrdVer(uint8_t* bitmap, const int32_t* a) {
    for (int y = 0; y < side(); ++y) {
        const double t = static_cast<double>(y) / side();
        auto mix = [t](int first, int last) { return static_cast<uint8_t>(first * (1 - t) + last * t); };
        const uint8_t r = mix(a[3], a[0]), g = mix(a[4], a[1]), b = mix(a[5], a[2]);
        uint8_t* row = pixel(bitmap, 0, y);
        for (int x = 0; x < side(); ++x) writeRgb(row + 4 * x, b, g, r);
    }
}

// Checkerboard: cells ((a + 1) * side) / 256 clamped to 1..side; each row restarts its cell count
// with the row phase, so the top-left cell is black.
void ChkBrd(uint8_t* bitmap, const int32_t* a) {
    const int cw = std::clamp(((a[0] + 1) * side()) / 256, 1, side());
    const int ch = std::clamp(((a[1] + 1) * side()) / 256, 1, side());
    uint8_t c = 0, phase = 0;
    int v = ch;
    for (int y = 0; y < side(); ++y) {
        int h = cw;
        uint8_t* row = pixel(bitmap, 0, y);
        for (int x = 0; x < side(); ++x) {
            writeRgb(row + 4 * x, c, c, c);
            if (--h == 0) {
                h = cw;
                c = static_cast<uint8_t>(255 - c);
            }
        }
        if (--v == 0) {
            v = ch;
            phase = static_cast<uint8_t>(255 - phase);
        }
        c = phase;
    }
}

// Plasma: 127 + two sines of amplitude 63.5, rounded to nearest; the counters run from side down.
void SinPls(uint8_t* bitmap, const int32_t* a) {
    const double k = 2 * std::numbers::pi / side();
    double columnTerm[1024], rowTerm[1024];
    for (int i = 0; i < side(); ++i) {
        columnTerm[i] = 63.5 * std::sin(k * ((a[0] / 64.0) * (side() - i) + a[1]));
        rowTerm[i] = 63.5 * std::sin(k * ((a[2] / 64.0) * (side() - i) + a[3]));
    }
    for (int y = 0; y < side(); ++y) {
        uint8_t* row = pixel(bitmap, 0, y);
        for (int x = 0; x < side(); ++x) {
            const auto value = static_cast<uint8_t>(std::lrint(127 + rowTerm[y] + columnTerm[x]));
            writeRgb(row + 4 * x, value, value, value);
        }
    }
}

// Dots: positions from the low 8 bits of trunc(sin(i) * 32768) and trunc(cos(i) * 32768), scaled
// by side / 256; the same places for every program.
void DotSin(uint8_t* bitmap, const int32_t* a) {
    const auto grey = static_cast<uint8_t>(a[1]);
    for (int i = 0; i < a[0]; ++i) {
        const int x = ((static_cast<int>(std::sin(i) * 32768) & 255) * side()) / 256;
        const int y = ((static_cast<int>(std::cos(i) * 32768) & 255) * side()) / 256;
        writeRgb(pixel(bitmap, x, y), grey, grey, grey);
    }
}

// Radial light: centre and radius as reals (side * a / 256), strength f = (R - u) R a6 / 1024 /
// (R + 1) capped at 1; each channel prev + f * k, clamped then truncated.
void AddLgt(uint8_t* bitmap, const int32_t* a) {
    const double cx = side() * a[0] / 256.0, cy = side() * a[1] / 256.0, radius = side() * a[5] / 256.0;
    const double k[3] = {(a[4] - 128) * 127 / 64.0, (a[3] - 128) * 127 / 64.0, (a[2] - 128) * 127 / 64.0};
    const double strength = a[6];
    // f is 0 (and the pixel unchanged) wherever the distance reaches the radius, so only the
    // radius' bounding box needs visiting.
    const int y0 = std::max(0, static_cast<int>(std::floor(cy - radius)));
    const int y1 = std::min(side(), static_cast<int>(std::ceil(cy + radius)) + 1);
    const int x0 = std::max(0, static_cast<int>(std::floor(cx - radius)));
    const int x1 = std::min(side(), static_cast<int>(std::ceil(cx + radius)) + 1);
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const double u = std::min(radius, std::sqrt((x - cx) * (x - cx) + (y - cy) * (y - cy)));
            const double f = std::min(1.0, (radius - u) * radius * strength / 1024 / (radius + 1));
            uint8_t* p = pixel(bitmap, x, y);
            for (int c = 0; c < 3; ++c) p[c] = static_cast<uint8_t>(std::clamp(p[c] + f * k[c], 0.0, 255.0));
        }
    }
}

// Cones: a white fill, then n = a3 / 8 cones along a sine table, each pixel keeping the minimum of
// its blue value and the cone's grey (low 8 bits of (v mod 65536) / 32). Table entries the
// operator did not fill (fewer than 4 cones) read as zero.
void ConeMin(uint8_t* bitmap, const int32_t* a) {
    const int amp = scale256(a[1]);
    const int s = (a[2] * 256) / side();
    const int n = a[3] / 8;
    const int half = side() / 2;
    double table[2 * 31 + 4] = {};
    for (int i = 0; i < 2 * n; ++i) {
        const int degrees = (i * (a[0] + 1222)) / 50;
        table[i] = amp * std::sin(degrees * std::numbers::pi / 180);
    }
    fillRgb(bitmap, 255, 255, 255);
    const int radius = s > 10 ? 8160 / s : side();
    const int last = side() - 1;
    auto wrapOnce = [last](double p) {
        if (p > last) p -= last;
        if (p < 0) p += last;
        return p;
    };
    auto clampTrunc = [](double v) { return clampSide(static_cast<int>(v)); };
    for (int k = 0; k < n; ++k) {
        const double pr = wrapOnce(half - table[k]);
        const double pc = wrapOnce(half - table[k + 4]);
        const int rowEnd = clampTrunc(pr + radius);
        for (int row = clampTrunc(pr - radius); row < rowEnd; ++row) {
            const double d = row - pr + 1;
            const int hc = static_cast<int>(std::sqrt(std::max(0.0, static_cast<double>(radius) * radius - d * d)));
            const int runs[2][2] = {
                {clampSide(static_cast<int>(pc - hc) + 1), clampTrunc(pc)},
                {clampTrunc(pc + 1), clampTrunc(pc + hc)},
            };
            // v stays below 2^31: distances under 1449 pixels times s of at most 2040.
            for (const auto& run : runs) {
                uint8_t* p = pixel(bitmap, run[0], row);
                for (int x = run[0]; x <= std::min(run[1], last); ++x, p += 4) {
                    const auto v = static_cast<int32_t>(std::sqrt((x - pc) * (x - pc) + d * d) * s);
                    const auto g = static_cast<uint8_t>((v & 0xFFFF) / 32);
                    const uint8_t value = std::min(p[0], g);
                    writeRgb(p, value, value, value);
                }
            }
        }
    }
}
