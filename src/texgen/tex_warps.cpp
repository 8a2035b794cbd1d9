// Displacement warps: each pixel samples prev (nearest pixel) at a moved position; RGB only.
#include <cmath>

#include "texgen/tex_operators.h"

using namespace tex;

namespace {

// Partial desaturation shared by the channel warps: grey = (((R + G + B)(255 - m)) / 255) / 3 and
// each channel grey + (c m) / 255, which never exceeds 255.
void blendChannels(uint8_t* p, int b, int g, int r, int m) {
    const int grey = (((r + g + b) * (255 - m)) / 255) / 3;
    writeRgb(p, static_cast<uint8_t>(grey + (b * m) / 255), static_cast<uint8_t>(grey + (g * m) / 255),
             static_cast<uint8_t>(grey + (r * m) / 255));
}

// Samples within a disc of radius R around (cx, cy) come from prev at the position `move` gives;
// pixels outside the disc or whose sample leaves the bitmap stay as they are.
template <class Move>
void discWarp(uint8_t* bitmap, int cx, int cy, double radius, Move move) {
    const uint8_t* src = prevOf(bitmap);
    const double limit = side();
    for (int y = 0; y < side(); ++y) {
        for (int x = 0; x < side(); ++x) {
            const int dx = x - cx, dy = y - cy;
            const double r = std::sqrt(static_cast<double>(dx * dx + dy * dy));
            if (r > radius) continue;
            double sx = 0, sy = 0;
            move(dx, dy, r, sx, sy);
            if (sx >= 0 && sx < limit && sy >= 0 && sy < limit)
                copyRgb(pixel(bitmap, x, y), pixel(src, static_cast<int>(sx), static_cast<int>(sy)));
        }
    }
}

void displacementMap(uint8_t* bitmap, const int32_t* a, int amountX, int offsetX, int amountY, int offsetY) {
    const uint8_t* map = stepBitmap(a[0]);
    const uint8_t* src = prevOf(bitmap);
    const int n = side(), neutral = n / 2;
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
            const uint8_t* m = pixel(map, x, y);
            const int sx = wrap(x + ((m[0] - neutral) * amountX) / 128 + offsetX, n);
            const int sy = wrap(y + ((m[1] - neutral) * amountY) / 128 + offsetY, n);
            copyRgb(pixel(bitmap, x, y), pixel(src, sx, sy));
        }
    }
}

}  // namespace

// Sine waves with K = 3.14 / 5760: rows shift by trunc(sin(y Fy K) Ay), columns by
// trunc(sin(x Fx K) Ax + y), with Fx = (a1 * 256) / side; positions wrap.
void SinWav(uint8_t* bitmap, const int32_t* a) {
    const int n = side();
    const int ax = scale256(a[0]), fx = (a[1] * 256) / n, ay = scale256(a[2]), fy = (a[3] * 256) / n;
    const double k = 3.14 / 5760;
    const uint8_t* src = prevOf(bitmap);
    double columnWave[1024];
    for (int x = 0; x < n; ++x) columnWave[x] = std::sin(x * fx * k) * ax;
    for (int y = 0; y < n; ++y) {
        const int shift = static_cast<int>(std::sin(y * fy * k) * ay);
        for (int x = 0; x < n; ++x) {
            const int sy = wrap(static_cast<int>(columnWave[x] + y), n);
            copyRgb(pixel(bitmap, x, y), pixel(src, wrap(x + shift, n), sy));
        }
    }
}

// Twirl: angle atan2 + ((a2 - 128) + (a3 - 128)(R - r) / R) * 3.14 / 128 inside radius R.
void TwlDst(uint8_t* bitmap, const int32_t* a) {
    const int cx = scale256(a[0]), cy = scale256(a[1]);
    const double radius = scale256(a[4]);
    const double base = a[2] - 128, extra = a[3] - 128;
    discWarp(bitmap, cx, cy, radius, [&](int dx, int dy, double r, double& sx, double& sy) {
        const double theta = std::atan2(dy, dx) + (base + extra * (radius - r) / radius) * 3.14 / 128;
        sx = r * std::cos(theta) + cx;
        sy = r * std::sin(theta) + cy;
    });
}

// Lens: k = (R - r)(a2 - 128) / 32 / R + 1, radius at least 1.
void LensDst(uint8_t* bitmap, const int32_t* a) {
    const int cx = scale256(a[0]), cy = scale256(a[1]);
    const double f = (a[2] - 128) / 32.0;
    const double radius = std::max(1, scale256(a[3]));
    discWarp(bitmap, cx, cy, radius, [&](int dx, int dy, double r, double& sx, double& sy) {
        const double k = (radius - r) * f / radius + 1;
        sx = k * dx + cx;
        sy = k * dy + cy;
    });
}

// Channel shift: each channel read (c * k) / 64 pixels further on in linear order, running into
// the next rows and, past prev's end, into this bitmap's already written start.
void ChnDsp(uint8_t* bitmap, const int32_t* a) {
    const int kb = scale256(a[0]), kg = scale256(a[1]), kr = scale256(a[2]);
    const uint8_t* src = prevOf(bitmap);
    const size_t count = pixelCount();
    for (size_t i = 0; i < count; ++i) {
        const uint8_t* p = src + 4 * i;
        const int b = src[4 * (i + static_cast<size_t>((p[0] * kb) / 64))];
        const int g = src[4 * (i + static_cast<size_t>((p[1] * kg) / 64)) + 1];
        const int r = src[4 * (i + static_cast<size_t>((p[2] * kr) / 64)) + 2];
        blendChannels(bitmap + 4 * i, b, g, r, a[3]);
    }
}

// Channel zoom: f = c * k + 65536, s = ((x - half) * 65536) / f + half in integers, clamped.
void ChnZm(uint8_t* bitmap, const int32_t* a) {
    const int k[3] = {scale256(a[0]), scale256(a[1]), scale256(a[2])};
    const int n = side(), half = n / 2;
    const uint8_t* src = prevOf(bitmap);
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
            const uint8_t* p = pixel(src, x, y);
            int v[3];
            for (int ch = 0; ch < 3; ++ch) {
                const int f = p[ch] * k[ch] + 65536;
                const int sx = std::clamp(((x - half) * 65536) / f + half, 0, n - 1);
                const int sy = std::clamp(((y - half) * 65536) / f + half, 0, n - 1);
                v[ch] = pixel(src, sx, sy)[ch];
            }
            blendChannels(pixel(bitmap, x, y), v[0], v[1], v[2], a[3]);
        }
    }
}

// Displacement by step #a0: offsets (blue - side / 2, green - side / 2) times a1 and a2 / 128,
// truncating, wrapped.
void DspMap(uint8_t* bitmap, const int32_t* a) { displacementMap(bitmap, a, a[1], 0, a[2], 0); }

// As DspMap with pixel offsets a2 and a4 (not scaled).
void DspMapOfs(uint8_t* bitmap, const int32_t* a) { displacementMap(bitmap, a, a[1], a[2], a[3], a[4]); }
