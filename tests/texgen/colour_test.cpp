// Colour operations, step mixing, flood fill and the capture copy.
#include "scene/camera.h"
#include "render/frame.h"
#include "scene/scene_tables.h"
#include "scene/texture_slots.h"
#include "texgen/texture_stage.h"
#include "texgen_fixture.h"

namespace {

constexpr uint32_t RND_SCN = 9, FILL_FLD = 17, MIX_STP = 40, CLR_ALL = 42, CLR_RGB = 43, ALP_FRM_B = 44,
                   INV_ALP = 45, SET_ALP = 46, INV_RGB = 48, SCL_RGB = 49, HUE_BRT = 50, SIN_RGB = 51;

class ColourTest : public TexgenTest {
protected:
    // Prev with (B, G, R, A) = (42, 20, 10, 77) everywhere.
    void beginSample(int step = 1) { beginFlat(32, 42, 20, 10, 77, step); }
    Bitmap flat(uint8_t b, uint8_t g, uint8_t r, uint8_t a) const {
        return make([=](int, int, uint8_t* p) { setRgb(p, b, g, r), p[3] = a; });
    }
};

TEST_F(ColourTest, ChannelPresets) {
    struct Case {
        uint32_t op;
        uint8_t b, g, r, a;
    };
    const Case cases[] = {
        {CLR_ALL, 0, 0, 0, 0},        {CLR_RGB, 0, 0, 0, 77},     {ALP_FRM_B, 42, 20, 10, 42},
        {INV_ALP, 42, 20, 10, 178},   {SET_ALP, 42, 20, 10, 255}, {INV_RGB, 213, 235, 245, 77},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.op);
        beginSample();
        run(c.op);
        EXPECT_TRUE(sameBitmap(flat(c.b, c.g, c.r, c.a), current())) << c.op;
    }
    beginSample();
    run(INV_RGB);
    run(INV_RGB);
    EXPECT_TRUE(sameBitmap(prev(), current()));
}

TEST_F(ColourTest, SclRgbGainsIn128thsSaturating) {
    beginSample();
    run(SCL_RGB, {128, 128, 128});
    EXPECT_TRUE(sameBitmap(prev(), current()));
    beginFlat(32, 42, 20, 200, 5);
    run(SCL_RGB, {255, 64, 0});  // R 255 * 200 / 128 -> 255, G 20 / 2, B 0
    EXPECT_TRUE(sameBitmap(flat(0, 10, 255, 5), current()));
}

TEST_F(ColourTest, SinRgbMapsThroughASine) {
    beginFlat(32, 255, 100, 0, 1);
    run(SIN_RGB, {255, 255, 10, 255});  // R: 0 -> 128; G: sin(100 * 65025 / 2^19); B: freq 10
    EXPECT_TRUE(sameBitmap(flat(248, 107, 128, 1), current()));
    run(SIN_RGB, {10, 255, 255, 0});
    EXPECT_TRUE(sameBitmap(flat(128, 128, 128, 1), current()));
}

TEST_F(ColourTest, HueBrtNeutralBrightnessAndGain) {
    beginSample();
    run(HUE_BRT, {128, 128, 128});
    EXPECT_TRUE(sameBitmap(prev(), current()));
    run(HUE_BRT, {128, 160, 128});  // (c / 2 + 64) * 2: c + 128, clamped
    EXPECT_TRUE(sameBitmap(flat(170, 148, 138, 77), current()));
    beginSample();
    run(HUE_BRT, {128, 128, 64});  // (c / 2) * 256 / 256
    EXPECT_TRUE(sameBitmap(flat(21, 10, 5, 77), current()));
}

TEST_F(ColourTest, HueBrtHuesPastTheWheelTableWeighZero) {
    // a0 = 0: h = 255 falls past the 252-entry wheel and weighs 0; h + 85.33 -> 85 (252) and
    // h + 170.67 -> 170 (240). R = (252 G + 240 B) / 252, and so on round the cycle.
    beginSample();
    run(HUE_BRT, {0, 128, 128});
    EXPECT_TRUE(sameBitmap(flat(29, 51, 60, 77), current()));
    // a0 = 86: h = 169 (246), i1 = 254 (past the table, 0), i2 = 339 - 255 = 84 (252).
    beginSample();
    run(HUE_BRT, {86, 128, 128});
    EXPECT_TRUE(sameBitmap(flat(61, 29, 51, 77), current()));
}

TEST_F(ColourTest, MixStpModes) {
    // Step 1 holds 100 everywhere, step 2 holds 50; the current step is 3.
    struct Case {
        int a, b, wa, wb, mode;
        uint8_t value;
    };
    const Case cases[] = {
        {1, 2, 128, 128, 0, 75}, {1, 2, 128, 128, 1, 25}, {1, 2, 128, 128, 2, 0},
        {1, 2, 128, 128, 3, 19},  // ((4 * 12800 / 256) * 50 * 128) / 65536
        {1, 2, 128, 128, 4, 100}, {1, 2, 128, 128, 5, 50}, {1, 1, 200, 200, 1, 0},
        {1, 2, 255, 255, 0, 148}, {0, 1, 128, 128, 0, 50},  // step 0 is all zero
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("mode " + std::to_string(c.mode));
        beginFlat(32, 100, 100, 100, 31, 2);
        std::memset(stepBitmap(0), 0, bitmapBytes());
        for (size_t i = 0; i < bitmapBytes(); ++i) stepBitmap(1)[i] = 100, stepBitmap(2)[i] = 50;
        texgen.currentStep = 3;
        texgen.currentBitmap = stepBitmap(3);
        std::memcpy(stepBitmap(3), stepBitmap(2), bitmapBytes());
        run(MIX_STP, {c.a, c.b, c.wa, c.wb, c.mode});
        EXPECT_TRUE(sameBitmap(flat(c.value, c.value, c.value, 50), current())) << "mode " << c.mode;
    }
}

TEST_F(ColourTest, MixStpModesAboveFiveLeaveTheStepAsPrev) {
    for (int mode : {6, 7, 255}) {
        SCOPED_TRACE(mode);
        beginFlat(32, 9, 8, 7, 6, 2);
        run(MIX_STP, {1, 0, 255, 255, mode});
        EXPECT_TRUE(sameBitmap(prev(), current()));
    }
}

TEST_F(ColourTest, FillFldPaintsTheRegionWithinTolerance) {
    // Brightness 100 on the left, a wall of 110 at column 20, 100 again to its right; the seed
    // region is columns 0..19. Tolerance 10: exactly 110 is not filled.
    auto image = [](int x, int) -> uint8_t { return x == 20 ? 110 : 100; };
    begin(64, [&](int x, int y, uint8_t* p) { setRgb(p, image(x, y), image(x, y), image(x, y)), p[3] = 3; });
    run(FILL_FLD, {0, 0, 255, 0, 0, 10});
    EXPECT_TRUE(sameBitmap(make([&](int x, int, uint8_t* p) {
                               x < 20 ? setRgb(p, 0, 0, 255) : setRgb(p, image(x, 0), image(x, 0), image(x, 0));
                               p[3] = 3;
                           }),
                           current()));
    beginFlat(64, 100, 100, 100, 3);
    run(FILL_FLD, {128, 128, 1, 2, 3, 0});  // tolerance 0: only the seed (32, 32)
    int painted = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) painted += at(x, y)[2] == 1;
    EXPECT_EQ(painted, 1);
    EXPECT_EQ(at(32, 32)[0], 3);
}

TEST_F(ColourTest, FillFldNeverWrapsAcrossRows) {
    // Column 0 is separated from the rest by a wall at column 1; a fill from (0, 0) stays in it
    // although the last pixel of each row is linearly next to the first of the next.
    begin(32, [](int x, int, uint8_t* p) { const uint8_t v = x == 1 ? 200 : 50; setRgb(p, v, v, v), p[3] = 0; });
    run(FILL_FLD, {0, 0, 9, 9, 9, 5});
    for (int y = 0; y < 32; ++y) {
        EXPECT_EQ(at(0, y)[0], 9);
        EXPECT_EQ(at(31, y)[0], 50);
    }
}

TEST_F(ColourTest, FillFldLargeRegionsDeferWithoutOverflow) {
    // A whole 1024 bitmap, and a comb of one-pixel teeth that defers at nearly every burst.
    beginFlat(1024, 60, 60, 60, 0);
    run(FILL_FLD, {255, 255, 0, 0, 0, 3});
    EXPECT_TRUE(sameBitmap(flat(0, 0, 0, 0), current()));
    begin(256, [](int x, int y, uint8_t* p) { const uint8_t v = (x % 2 == 1 && y != 255) ? 200 : 50; setRgb(p, v, v, v), p[3] = 0; });
    run(FILL_FLD, {0, 0, 7, 7, 7, 5});
    EXPECT_TRUE(sameBitmap(make([](int x, int y, uint8_t* p) {
                               const bool wall = x % 2 == 1 && y != 255;
                               wall ? setRgb(p, 200, 200, 200) : setRgb(p, 7, 7, 7);
                               p[3] = 0;
                           }),
                           current()));
}

TEST_F(ColourTest, RndScnFromScene128UpDoesNothing) {
    beginSample();
    const uint32_t frames = frame.framesRendered;
    run(RND_SCN, {128, 0});
    EXPECT_TRUE(sameBitmap(prev(), current()));
    EXPECT_EQ(frame.framesRendered, frames);
}

TEST_F(ColourTest, RndScnRendersOneFrameAndRestoresWhatItChanged) {
    beginSample(1);
    texgen.currentSlot = 12;
    selectScene(3);
    camera.cameraState = INITIAL_CAMERA;
    camera.cameraPresets[7].eyeX = 55;
    textureSlots[12].captureSide = 32;
    const uint32_t frames = frame.framesRendered;
    run(RND_SCN, {5, 7});
    EXPECT_EQ(frame.framesRendered, frames + 1);
    EXPECT_EQ(frame.captureActive, 0);
    EXPECT_EQ(frame.captureSlot, 12);
    EXPECT_EQ(scene.currentScene, 3);
    EXPECT_EQ(camera.cameraState.eyeX, INITIAL_CAMERA.eyeX);
    EXPECT_EQ(textureSlots[12].captureSide, 32);
    EXPECT_EQ(at(0, 0)[3], 77);  // alpha stays prev's
}

TEST_F(ColourTest, CaptureCopiesColourAtTheProgramsSideIntoTheCurrentStep) {
    beginSample(3);
    for (size_t i = 0; i < 32 * 32 * 4; ++i) texMemory.captureImage[i] = static_cast<uint8_t>(i * 7);
    copyCaptureImage(texgen.currentBitmap);
    EXPECT_TRUE(sameBitmap(make([](int x, int y, uint8_t* p) {
                               const size_t i = (static_cast<size_t>(y) * 32 + x) * 4;
                               setRgb(p, static_cast<uint8_t>(i * 7), static_cast<uint8_t>((i + 1) * 7), static_cast<uint8_t>((i + 2) * 7));
                               p[3] = 77;
                           }),
                           current()));
}

}  // namespace
