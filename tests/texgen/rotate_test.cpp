// Rotation, zoom and repetition.
#include "texgen_fixture.h"

namespace {

// Opcode numbers that run() is given for the operators these tests drive.
constexpr uint32_t STMP_ADD = 14, ROT_ZM = 36, SHF_MIR = 37, ROT_REP = 38, TILE_REP = 39;

using RotateTest = TexgenTest;

TEST_F(RotateTest, RotZmNeutralOperandsAreTheIdentityAtSide64) {
    // U0 = 32 + 44.8 sin(-45 * 3.14 / 180) = 0.334, V0 = 0.309, steps 1: trunc gives x and y.
    beginPattern(64);
    // Zoom 64 and both scales 64 at side 64 map each destination pixel onto itself.
    run(ROT_ZM, {127, 127, 0, 64, 64, 64});
    EXPECT_TRUE(sameBitmap(prev(), current()));
}

TEST_F(RotateTest, RotZmSamplesOutsideTheSourceAreBlack) {
    beginPattern(64);
    // Only the x scale grows, so each row samples prev at trunc(255 (x + 0.334) / 64) until that
    // index passes 63. From there on, colour is black.
    run(ROT_ZM, {127, 127, 0, 64, 255, 64});  // x stretched: su = 255 (x + 0.334) / 64
    const Bitmap before = prev();
    const Bitmap expected = make([&](int x, int y, uint8_t* p) {
        const double su = 255 * (x + 0.334) / 64;
        if (su < 64) {
            const uint8_t* s = &before[(static_cast<size_t>(y) * 64 + static_cast<int>(su)) * 4];
            setRgb(p, s[0], s[1], s[2]);
        } else {
            setRgb(p, 0, 0, 0);
        }
        // Alpha in the expected bitmap is x + y whether or not the sample fell inside, so the
        // rotation leaves alpha alone.
        p[3] = static_cast<uint8_t>(x + y);
    });
    EXPECT_TRUE(sameBitmap(expected, current()));
    EXPECT_EQ(at(16, 3)[1], 0);  // su = 65.1

    // Zoom 255 with both scales 255: U0 = 32 + 178.5 sin(-0.785) = -94.17 and su = 3.984 (U0 + 3.984 x)
    // lies in 0..63 only for x = 24..27; likewise rows 24..27. Everything else is black.
    run(ROT_ZM, {127, 127, 0, 255, 255, 255});
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            const bool block = x >= 24 && x <= 27 && y >= 24 && y <= 27;
            if (!block) {
                EXPECT_EQ(at(x, y)[0] | at(x, y)[1] | at(x, y)[2], 0) << x << "," << y;
            }
        }
    // Inside the 4 x 4 block the samples land in the source, so at least one channel there is not
    // black.
    EXPECT_NE(at(27, 27)[0] | at(27, 27)[1], 0);
}

TEST_F(RotateTest, StmpAddAddsAnEarlierStepWithSaturation) {
    // Step 1 holds a pattern; step 3 (current) starts from a grey prev.
    beginPattern(64, 1);
    std::memcpy(stepBitmap(1), stepBitmap(0), bitmapBytes());
    const Bitmap stamp = step(1);
    // The current step is set to 3 by hand, so step 1 is an earlier step distinct from prev (step
    // 2).
    texgen.currentStep = 3;
    texgen.currentBitmap = stepBitmap(3);
    for (int k : {2, 3})
        for (size_t i = 0; i < bitmapBytes(); i += 4) stepBitmap(k)[i] = stepBitmap(k)[i + 1] = stepBitmap(k)[i + 2] = 100, stepBitmap(k)[i + 3] = 9;
    for (int source : {0, 1}) {  // step 0 means step 1
        SCOPED_TRACE(source);
        // Current is reset to a copy of the grey prev on every pass; otherwise the second source
        // would add onto the first result.
        std::memcpy(stepBitmap(3), stepBitmap(2), bitmapBytes());
        run(STMP_ADD, {127, 127, source, 64, 0});
        const Bitmap expected = make([&](int x, int y, uint8_t* p) {
            const uint8_t* s = &stamp[(static_cast<size_t>(y) * 64 + x) * 4];
            // Colour is grey 100 plus the stamp, clamped by saturatingAdd. Alpha stays at
            // current's 9 rather than taking the stamp's.
            setRgb(p, tex::saturatingAdd(100, s[0]), tex::saturatingAdd(100, s[1]), tex::saturatingAdd(100, s[2]));
            p[3] = 9;
        });
        EXPECT_TRUE(sameBitmap(expected, current())) << "source " << source;
    }
}

TEST_F(RotateTest, StmpAddOfTheCurrentStepDoublesIt) {
    // Here the current step is 2, so source 2 names the bitmap being drawn, which starts as a copy
    // of prev. Each channel is therefore added to itself, clamped at 255, and alpha stays prev's.
    beginPattern(64, 2);
    const Bitmap before = prev();
    run(STMP_ADD, {127, 127, 2, 64, 0});
    const Bitmap expected = make([&](int x, int y, uint8_t* p) {
        const uint8_t* s = &before[(static_cast<size_t>(y) * 64 + x) * 4];
        setRgb(p, tex::saturatingAdd(s[0], s[0]), tex::saturatingAdd(s[1], s[1]), tex::saturatingAdd(s[2], s[2]));
        p[3] = s[3];
    });
    EXPECT_TRUE(sameBitmap(expected, current()));
}

TEST_F(RotateTest, StmpAddZoomedOutStampCoversOnlyItsSquare) {
    // Zoom 128 shows the source at half size around the centre; outside the stamp nothing changes.
    beginFlat(64, 0, 0, 0, 0, 2);
    std::memset(stepBitmap(1), 200, bitmapBytes());
    run(STMP_ADD, {127, 127, 1, 128, 0});
    EXPECT_EQ(at(32, 32)[0], 200);
    EXPECT_EQ(at(0, 0)[0], 0);
    EXPECT_EQ(at(63, 63)[0], 0);
    // Alpha is 0 even inside the stamp, so the stamp adds colour only.
    EXPECT_EQ(at(32, 32)[3], 0);
}

TEST_F(RotateTest, ShfMirShiftsWrapsAndMirrors) {
    struct Case {
        int a0, a1, mode;
        // resampled() builds the expected bitmap by asking this function, for each destination
        // pixel, which prev pixel it copies.
        std::function<void(int, int, int&, int&)> source;  // destination -> prev position
    };
    const Case cases[] = {
        // dx = (64 * 64) / 256 = 16, dy = 2 (64 - 32 - 32) = 0
        {63, 127, 0, [](int x, int y, int& sx, int& sy) { sx = (x + 16) % 64, sy = y; }},
        {63, 127, 2, [](int x, int y, int& sx, int& sy) { sx = (x + 16) % 64, sy = 63 - y; }},
        // a0 = a1 = 0 at side 64: dx = 0, dy = 64 (a full wrap), so a plain mirror
        {0, 0, 1, [](int x, int y, int& sx, int& sy) { sx = 63 - x, sy = y; }},
        // dy = 2 (32 - 4) = 56, dx = 64: no horizontal shift
        {255, 15, 3, [](int x, int y, int& sx, int& sy) { sx = 63 - x, sy = (63 - y + 56) % 64; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.a0) + "," + std::to_string(c.a1) + " mode " + std::to_string(c.mode));
        beginPattern(64);
        run(SHF_MIR, {c.a0, c.a1, c.mode});
        EXPECT_TRUE(sameBitmap(resampled(c.source), current())) << c.a0 << "," << c.a1 << "," << c.mode;
    }
    // Mode 4 matches none of the mirror cases above and leaves current equal to prev.
    beginPattern(64);
    run(SHF_MIR, {63, 127, 4});
    EXPECT_TRUE(sameBitmap(prev(), current()));
}

TEST_F(RotateTest, ShfMirAtSide256ReadsTwoRowsUp) {
    // The shift depends on the side: the same zero operands that give a full wrap at side 64 give
    // dx 1 and dy 254 here.
    beginPattern(256);
    run(SHF_MIR, {0, 0, 0});  // dx = 1, dy = 254
    EXPECT_TRUE(sameBitmap(resampled([](int x, int y, int& sx, int& sy) { sx = (x + 1) % 256, sy = (y + 254) % 256; }), current()));
}

TEST_F(RotateTest, RotRepMaximumOfQuarterTurnsOfAPoint) {
    beginFlat(64, 0, 0, 0, 50);
    // The only coloured pixel sits 10 left of the centre (32, 32). Its quarter turns land 10
    // below, right and above it, and maximum mode keeps that colour there.
    uint8_t* p = stepBitmap(0) + (32 * 64 + 22) * 4;  // prev pixel (22, 32)
    setRgb(p, 90, 91, 92);
    std::memcpy(texgen.currentBitmap, stepBitmap(0), bitmapBytes());
    run(ROT_REP, {255, 127, 0, 1});  // no shift, 15-degree steps, maximum
    for (auto [x, y] : {std::pair{22, 32}, {32, 42}, {42, 32}, {32, 22}}) {
        SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y));
        EXPECT_EQ(at(x, y)[0], 90) << x << "," << y;
        EXPECT_EQ(at(x, y)[2], 92);
    }
    // A neighbour of the point stays black, so nothing spreads beyond the turned copies.
    EXPECT_EQ(at(22, 33)[0], 0);
    EXPECT_EQ(at(5, 5)[3], 50);  // alpha of the shifted image
}

TEST_F(RotateTest, RotRepAddModeAddsAlphaAndOtherModesLeaveNoColour) {
    beginFlat(64, 5, 5, 5, 10);
    run(ROT_REP, {255, 127, 0, 0});
    EXPECT_EQ(at(32, 32)[0], 120);  // 24 copies of 5 onto 0
    EXPECT_EQ(at(32, 32)[3], 250);  // 10 + 24 * 10
    EXPECT_EQ(at(0, 0)[0], 0);  // the corner's own sample has sx = 0, excluded; its turns fall outside
    beginFlat(64, 5, 5, 5, 10);
    // Mode 2 leaves every pixel black with prev's alpha 10, both at the centre and at the edges.
    run(ROT_REP, {255, 127, 0, 2});
    EXPECT_TRUE(sameBitmap(make([](int, int, uint8_t* q) { setRgb(q, 0, 0, 0), q[3] = 10; }), current()));
}

TEST_F(RotateTest, TileRepShrinksAndRepeats) {
    beginPattern(32);
    // Operand 1 shrinks the image to half size and repeats it: destination x reads prev at 2x mod
    // 32, so 16 maps back to 0.
    run(TILE_REP, {1});
    EXPECT_TRUE(sameBitmap(resampled([](int x, int y, int& sx, int& sy) { sx = 2 * x % 32, sy = 2 * y % 32; }), current()));
    beginPattern(32);
    // Operand 255 makes every pixel read prev's pixel (0, 0), and operand 0 below gives prev back
    // unchanged.
    run(TILE_REP, {255});
    EXPECT_TRUE(sameBitmap(resampled([](int, int, int& sx, int& sy) { sx = 0, sy = 0; }), current()));
    beginPattern(32);
    run(TILE_REP, {0});
    EXPECT_TRUE(sameBitmap(prev(), current()));
}

}  // namespace
