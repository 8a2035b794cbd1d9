// Colour operations and step mixing, pixel by pixel in place on the current bitmap (equal to prev
// on entry).
#include <cmath>

#include "texgen/tex_operators.h"

using namespace tex;

namespace {

template <class F>
void forEachPixel(uint8_t* bitmap, F f) {
    uint8_t* end = bitmap + bitmapBytes();
    for (uint8_t* p = bitmap; p < end; p += 4) f(p);
}

// Applies a per-channel table (B, G, R) to every pixel.
void mapChannels(uint8_t* bitmap, const uint8_t (&table)[3][256]) {
    forEachPixel(bitmap, [&table](uint8_t* p) { writeRgb(p, table[0][p[0]], table[1][p[1]], table[2][p[2]]); });
}

}  // namespace

void ClrAll(uint8_t* bitmap, const int32_t*) { std::memset(bitmap, 0, bitmapBytes()); }
void ClrRgb(uint8_t* bitmap, const int32_t*) { forEachPixel(bitmap, [](uint8_t* p) { writeRgb(p, 0, 0, 0); }); }
void AlpFrmB(uint8_t* bitmap, const int32_t*) { forEachPixel(bitmap, [](uint8_t* p) { p[3] = p[0]; }); }
void InvAlp(uint8_t* bitmap, const int32_t*) {
    forEachPixel(bitmap, [](uint8_t* p) { p[3] = static_cast<uint8_t>(255 - p[3]); });
}
void SetAlp(uint8_t* bitmap, const int32_t*) { forEachPixel(bitmap, [](uint8_t* p) { p[3] = 255; }); }
void InvRgb(uint8_t* bitmap, const int32_t*) {
    forEachPixel(bitmap, [](uint8_t* p) {
        writeRgb(p, static_cast<uint8_t>(255 - p[0]), static_cast<uint8_t>(255 - p[1]), static_cast<uint8_t>(255 - p[2]));
    });
}

// Gains in 1/128: min(255, (gain * c) / 128), truncating.
void SclRgb(uint8_t* bitmap, const int32_t* a) {
    uint8_t table[3][256];
    const int gains[3] = {a[2], a[1], a[0]};
    for (int ch = 0; ch < 3; ++ch)
        for (int v = 0; v < 256; ++v) table[ch][v] = static_cast<uint8_t>(std::min(255, gains[ch] * v / 128));
    mapChannels(bitmap, table);
}

// Sine mapping: trunc(sin(c * f * a3 / 2^19) * 127 + 128), the product an exact integer.
void SinRgb(uint8_t* bitmap, const int32_t* a) {
    uint8_t table[3][256];
    const int freqs[3] = {a[2], a[1], a[0]};
    for (int ch = 0; ch < 3; ++ch)
        for (int v = 0; v < 256; ++v)
            table[ch][v] = static_cast<uint8_t>(std::sin(v * freqs[ch] * a[3] / 524288.0) * 127 + 128);
    mapChannels(bitmap, table);
}

// The hue wheel: 0 for 0..41, rising by 6 over 42..83, 252 for 84..167, falling by 6 over
// 168..209, 0 for 210..251. Entries 252..255, which hues 0..3, 85..88 and 170..173 reach, continue
// the zero plateau, as the wheel wraps round to entry 0.
static int hueWeight(int i) {
    if (i < 42) return 0;
    if (i < 84) return 6 * (i - 42);
    if (i < 168) return 252;
    if (i < 210) return 252 - 6 * (i - 168);
    return 0;
}

// Hue rotation by a circulant matrix of wheel weights, then g(s) = ((s / 252) * 0.5 +
// (2 a1 - 256)) * (4 a2) / 256, clamped to 0..255 and truncated. The weighted sum s is an integer,
// so g is tabulated over s when the bitmap has more pixels than the table has entries.
void HueBrt(uint8_t* bitmap, const int32_t* a) {
    const int h = 255 - a[0];
    auto wrapIndex = [](int i) { return i > 255 ? i - 255 : i; };
    const int h0 = hueWeight(h);
    const int h1 = hueWeight(wrapIndex(static_cast<int>(h + 85.33333333333333)));
    const int h2 = hueWeight(wrapIndex(static_cast<int>(h + 170.66666666666666)));
    const double offset = 2 * a[1] - 256, gain = 4.0 * a[2];
    auto g = [offset, gain](int s) {
        return static_cast<uint8_t>(std::clamp((s / 252.0 * 0.5 + offset) * gain / 256, 0.0, 255.0));
    };
    // Each weight is a multiple of 6, so s = 6 * (h0 c0 + h1 c1 + h2 c2) / 6 and the table needs
    // one entry per value of the sum of weights / 6 times 255.
    const int w0 = h0 / 6, w1 = h1 / 6, w2 = h2 / 6;
    if (w1 == 0 && w2 == 0) {  // no mixing (the show's hue): one table per channel value
        uint8_t single[3][256];
        for (int v = 0; v < 256; ++v) single[0][v] = single[1][v] = single[2][v] = g(6 * w0 * v);
        mapChannels(bitmap, single);
        return;
    }
    uint8_t table[3 * 42 * 255 + 1];  // this call's: programs may run on several threads at once
    const int entries = (h0 + h1 + h2) / 6 * 255 + 1;
    const bool tabulate = static_cast<size_t>(entries) < pixelCount();
    if (tabulate)
        for (int n = 0; n < entries; ++n) table[n] = g(6 * n);
    auto value = [&](int n) { return tabulate ? table[n] : g(6 * n); };
    forEachPixel(bitmap, [&](uint8_t* p) {
        const int b = p[0], gr = p[1], r = p[2];
        writeRgb(p, value(w0 * b + w1 * r + w2 * gr), value(w0 * gr + w1 * b + w2 * r), value(w0 * r + w1 * gr + w2 * b));
    });
}

// Combines two steps' colour channels by mix(a, b) into the bitmap; alpha stays. Either step may be
// the bitmap itself; a byte depends only on the bytes at its own place, so runs of 16 bytes read
// into local copies first give the same bytes, in loops the compiler makes vector code of.
template <class F>
void mixSteps(uint8_t* bitmap, const uint8_t* stepA, const uint8_t* stepB, F mix) {
    constexpr int RUN = 16;  // a bitmap is a whole number of runs: its side is of 32 pixels
    const size_t bytes = bitmapBytes();
    for (size_t at = 0; at < bytes; at += RUN) {
        uint8_t a[RUN], b[RUN], out[RUN];
        std::memcpy(a, stepA + at, RUN);
        std::memcpy(b, stepB + at, RUN);
        std::memcpy(out, bitmap + at, RUN);
        for (int i = 0; i < RUN; ++i) {
            const uint8_t mixed = clampByte(mix(a[i], b[i]));
            out[i] = (i & 3) == 3 ? out[i] : mixed;
        }
        std::memcpy(bitmap + at, out, RUN);
    }
}

// Two steps combined channel by channel with p = A * a2, q = B * a3 (integers), clamped to 0..255:
// 0 p/256 + q/256, 1 p/256 - q/256, 2 q/256 - p/256, 3 (((4p)/256) B a3)/256/256,
// 4 (2 max(p, q))/256, 5 (2 min(p, q))/256. Modes above 5 leave the step as prev. The mode is chosen
// once, outside the pixel loop. p and q are at most 255 * 255 and never negative, so they are
// products of 16 bits, each quotient a shift, and (2m)/256 is m/128: narrow lanes the vector code
// holds eight or sixteen of.
void MixStp(uint8_t* bitmap, const int32_t* a) {
    const uint8_t* stepA = stepBitmap(a[0]);
    const uint8_t* stepB = stepBitmap(a[1]);
    const auto wa = static_cast<uint16_t>(a[2]), wb = static_cast<uint16_t>(a[3]);
    if (a[4] > 5) return;
    switch (a[4]) {
        case 0:
            return mixSteps(bitmap, stepA, stepB, [wa, wb](uint8_t va, uint8_t vb) {
                return (static_cast<uint16_t>(va * wa) >> 8) + (static_cast<uint16_t>(vb * wb) >> 8);
            });
        case 1:
            return mixSteps(bitmap, stepA, stepB, [wa, wb](uint8_t va, uint8_t vb) {
                return (static_cast<uint16_t>(va * wa) >> 8) - (static_cast<uint16_t>(vb * wb) >> 8);
            });
        case 2:
            return mixSteps(bitmap, stepA, stepB, [wa, wb](uint8_t va, uint8_t vb) {
                return (static_cast<uint16_t>(vb * wb) >> 8) - (static_cast<uint16_t>(va * wa) >> 8);
            });
        case 3:
            return mixSteps(bitmap, stepA, stepB, [wa, wb](uint8_t va, uint8_t vb) {
                return static_cast<int>(((4u * static_cast<uint16_t>(va * wa)) >> 8) * vb * wb >> 16);
            });
        case 4:
            return mixSteps(bitmap, stepA, stepB, [wa, wb](uint8_t va, uint8_t vb) {
                return std::max(static_cast<uint16_t>(va * wa), static_cast<uint16_t>(vb * wb)) >> 7;
            });
        default:
            return mixSteps(bitmap, stepA, stepB, [wa, wb](uint8_t va, uint8_t vb) {
                return std::min(static_cast<uint16_t>(va * wa), static_cast<uint16_t>(vb * wb)) >> 7;
            });
    }
}
