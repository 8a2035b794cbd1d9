// Displacement warps.
#include <cmath>

#include "texgen_fixture.h"

namespace {

constexpr uint32_t SIN_WAV = 20, TWL_DST = 21, LENS_DST = 22, CHN_DSP = 27, CHN_ZM = 28, DSP_MAP = 29,
                   DSP_MAP_OFS = 30;

using WarpsTest = TexgenTest;

TEST_F(WarpsTest, SinWavZeroAmplitudeCopiesAndShiftsWrap) {
    beginPattern(64);
    run(SIN_WAV, {0, 45, 0, 45});
    EXPECT_TRUE(sameBitmap(prev(), current()));
    // Rows only: a2 = 128 gives Ay = 32; Fy = (45 * 256) / 64 = 180, K = 3.14 / 5760.
    beginPattern(64);
    run(SIN_WAV, {0, 0, 128, 45});
    EXPECT_TRUE(sameBitmap(resampled([](int x, int y, int& sx, int& sy) {
                               const int shift = static_cast<int>(std::sin(y * 180 * (3.14 / 5760)) * 32);
                               sx = ((x + shift) % 64 + 64) % 64;
                               sy = y;
                           }),
                           current()));
    EXPECT_EQ(at(0, 16)[0], prev()[(16 * 64 + 31) * 4]);  // trunc(sin(16 * 180 * K) * 32) = trunc(31.99999)
}

TEST_F(WarpsTest, TwlDstLeavesTheOutsideAndTurnsTheDisc) {
    beginPattern(64);
    run(TWL_DST, {128, 128, 128, 128, 0});  // radius 0
    EXPECT_TRUE(sameBitmap(prev(), current()));
    beginPattern(64);
    run(TWL_DST, {128, 128, 0, 128, 64});  // half a turn (3.14 rad) of the disc of radius 16 at (32, 32)
    const Bitmap before = prev();
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            if ((x - 32) * (x - 32) + (y - 32) * (y - 32) > 256) {
                EXPECT_EQ(at(x, y)[0], before[(y * 64 + x) * 4]);
            }
    // (42, 32): r = 10, angle 0 - 3.14: sample (22.0, 31.98) -> column 22, row 31.
    EXPECT_EQ(at(42, 32)[0], before[(31 * 64 + 22) * 4]);
    EXPECT_EQ(at(42, 32)[2], before[(31 * 64 + 22) * 4 + 2]);
}

TEST_F(WarpsTest, LensDstNeutralStrengthAndMagnification) {
    beginPattern(64);
    run(LENS_DST, {128, 128, 128, 64});
    EXPECT_TRUE(sameBitmap(prev(), current()));
    beginPattern(64);
    run(LENS_DST, {128, 128, 96, 64});  // f = -1: k = (16 - r) * -1 / 16 + 1 = r / 16
    EXPECT_TRUE(sameBitmap(resampled([](int x, int y, int& sx, int& sy) {
                               const int dx = x - 32, dy = y - 32;
                               const double r = std::sqrt(dx * dx + dy * dy);
                               if (r > 16) {
                                   sx = x, sy = y;
                                   return;
                               }
                               sx = static_cast<int>(r / 16 * dx + 32);
                               sy = static_cast<int>(r / 16 * dy + 32);
                           }),
                           current()));
}

TEST_F(WarpsTest, ChnDspCopiesOrGreysWithoutShift) {
    beginPattern(32);
    run(CHN_DSP, {0, 0, 0, 255});
    EXPECT_TRUE(sameBitmap(prev(), current()));
    beginPattern(32);
    run(CHN_DSP, {0, 0, 0, 0});
    const Bitmap before = prev();
    EXPECT_TRUE(sameBitmap(make([&](int x, int y, uint8_t* p) {
                               const uint8_t* s = &before[(y * 32 + x) * 4];
                               const auto grey = static_cast<uint8_t>((s[0] + s[1] + s[2]) / 3);
                               setRgb(p, grey, grey, grey);
                               p[3] = s[3];
                           }),
                           current()));
}

TEST_F(WarpsTest, ChnDspReadsOnLinearlyIntoTheBitmapBeingWritten) {
    // Blue 255 everywhere with kB = 64 (a0 = 255 at side 64 -> 63): offset (255 * 63) / 64 = 251
    // pixels, about four rows; the last pixels read past prev into this step's first pixels.
    begin(64, [](int x, int y, uint8_t* p) { setRgb(p, 255, static_cast<uint8_t>(x), static_cast<uint8_t>(y)), p[3] = 0; });
    run(CHN_DSP, {255, 0, 0, 255});
    EXPECT_EQ(at(0, 0)[0], 255);
    EXPECT_EQ(at(1, 0)[1], 1);
    // Pixel 4095 reads pixel 4095 + 251 = index 250 of the current bitmap, already written (255).
    EXPECT_EQ(at(63, 63)[0], 255);
}

TEST_F(WarpsTest, ChnZmWithoutZoomSamplesItselfAndZoomsBrightChannels) {
    beginPattern(32);
    run(CHN_ZM, {0, 0, 0, 255});
    EXPECT_TRUE(sameBitmap(prev(), current()));
    // Blue 255 with kB = 255 * 32 / 256 = 31: f = 255 * 31 + 65536 = 73441; x = 0 samples
    // (-16 * 65536) / 73441 + 16 = 2 (integer division toward zero: -14).
    begin(32, [](int x, int, uint8_t* p) { setRgb(p, static_cast<uint8_t>(x == 2 ? 255 : 254), 0, 0), p[3] = 0; });
    run(CHN_ZM, {255, 0, 0, 255});
    EXPECT_EQ(at(0, 5)[0], 255);
}

TEST_F(WarpsTest, DspMapOffsetsFromAMapStep) {
    // Step 1 is the map (the current step is 3): blue 32 + 8 = 40 (dx = 8 at side 64), green 32 - 4 (dy = -4).
    beginPattern(64, 3);
    for (size_t i = 0; i < bitmapBytes(); i += 4) stepBitmap(1)[i] = 40, stepBitmap(1)[i + 1] = 28;
    std::memset(stepBitmap(0), 0, bitmapBytes());
    run(DSP_MAP, {1, 0, 0});
    EXPECT_TRUE(sameBitmap(prev(), current()));
    beginPattern(64, 3);
    run(DSP_MAP, {1, 128, 256 / 2});  // 1:1 in pixels
    EXPECT_TRUE(sameBitmap(resampled([](int x, int y, int& sx, int& sy) { sx = (x + 8) % 64, sy = (y + 60) % 64; }), current()));
    beginPattern(64, 3);
    run(DSP_MAP_OFS, {1, 64, 3, 255, 10});  // dx (8 * 64) / 128 + 3; dy (-4 * 255) / 128 = -7, + 10
    EXPECT_TRUE(sameBitmap(resampled([](int x, int y, int& sx, int& sy) { sx = (x + 7) % 64, sy = (y + 3) % 64; }), current()));
    beginPattern(64, 3);
    run(DSP_MAP, {0, 128, 128});  // step 0: all zero, dx = dy = -32
    EXPECT_TRUE(sameBitmap(resampled([](int x, int y, int& sx, int& sy) { sx = (x + 32) % 64, sy = (y + 32) % 64; }), current()));
}

}  // namespace
