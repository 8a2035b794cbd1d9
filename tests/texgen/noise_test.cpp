// Noise and fractals: the generator, fixed points of each rule and determinism.
#include "texgen_fixture.h"

#include "texgen/texture_stage.h"

namespace {

// Opcode numbers that run() is given for the operators these tests drive.
constexpr uint32_t MANDEL = 4, JUL_SET = 5, IFS_FRN = 6, CLD_NSE = 7, ADD_NSE = 18;

class NoiseTest : public TexgenTest {};

// The expected result of an operator that paints nothing: every pixel black, with the alpha that
// prev held.
Bitmap blackWithAlpha(uint8_t alpha) {
    return TexgenTest::make([alpha](int, int, uint8_t* p) { setRgb(p, 0, 0, 0), p[3] = alpha; });
}

TEST_F(NoiseTest, RandomSequenceIsTheRuntimeLibrarys) {
    // Seeded with 1, the generator must return exactly these five values, in this order.
    tex::srandTex(1);
    const int expected[] = {41, 18467, 6334, 26500, 19169};
    for (int v : expected) EXPECT_EQ(tex::randTex(), v);
}

TEST_F(NoiseTest, CldNseBelowTwoOctavesIsBlackWithPrevAlpha) {
    // A third operand of 0 or 1 is below two octaves, so no cloud is drawn: colour goes black and
    // alpha stays at prev's 44.
    for (int top : {0, 1}) {
        SCOPED_TRACE(top);
        beginFlat(32, 90, 90, 90, 44);
        run(CLD_NSE, {32, 7, top});
        EXPECT_TRUE(sameBitmap(blackWithAlpha(44), current()));
    }
}

TEST_F(NoiseTest, CldNseIsRepeatableAndSeedOneMeansTwoHundredFiftyFive) {
    beginFlat(64, 0, 0, 0, 255);
    // Seeds 255 and 1 must give the same bitmap, and seed 2 must give a different one.
    run(CLD_NSE, {32, 255, 32});
    const Bitmap first = current();
    std::memset(texMemory.scratchBuffer, 0xAB, 1 << 20);  // the table is rebuilt, whatever was there
    run(CLD_NSE, {32, 1, 32});
    EXPECT_TRUE(sameBitmap(first, current()));
    run(CLD_NSE, {32, 2, 32});
    EXPECT_FALSE(sameBitmap(first, current()));
    int distinct[256] = {};
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            // Red equals blue at every pixel, and the count of distinct red levels below shows the
            // values vary.
            EXPECT_EQ(at(x, y)[0], at(x, y)[2]);
            distinct[at(x, y)[0]] = 1;
        }
    int levels = 0;
    for (int v : distinct) levels += v;
    EXPECT_GT(levels, 20);  // a cloud, not a flat fill
}

TEST_F(NoiseTest, AddNseAddsIndexHashedNoiseWithSaturation) {
    beginFlat(32, 100, 100, 100, 8);
    // An amount of 0 adds nothing, so current stays byte for byte equal to prev.
    run(ADD_NSE, {0});
    EXPECT_TRUE(sameBitmap(prev(), current()));
    run(ADD_NSE, {100});
    EXPECT_EQ(at(0, 0)[0], 100);  // sin(0) = 0
    EXPECT_EQ(at(1, 0)[1], 195);  // hash 243: 243 * 100 / 255 = 95
    EXPECT_EQ(at(2, 0)[2], 138);  // hash 99: 38
    const Bitmap before = prev(), after = current();
    for (size_t i = 0; i < after.size(); ++i) EXPECT_GE(after[i], before[i]);  // never darkens
    // Alpha is not touched by the noise and keeps prev's 8.
    EXPECT_EQ(at(1, 0)[3], 8);
}

TEST_F(NoiseTest, IfsFrnDrawsWhitePointsOffRowAndColumnZero) {
    beginFlat(256, 50, 50, 50, 70);
    // A second operand of 0 plots no points, yet the result is black rather than prev's grey 50:
    // colour is cleared before plotting and alpha 70 stays.
    run(IFS_FRN, {3, 0, 128, 128, 128, 128, 128});
    EXPECT_TRUE(sameBitmap(blackWithAlpha(70), current()));

    run(IFS_FRN, {3, 5, 128, 128, 128, 128, 128});
    // The first map chosen (rand 38 with seed 0) is the stem's, taking (0, 0) to (0, 0): pixel
    // (113, 24).
    EXPECT_EQ(at(113, 24)[0], 255);
    int white = 0;
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) {
            const uint8_t v = at(x, y)[1];
            // Every pixel is either untouched black or full white, so a plotted point is never
            // blended.
            EXPECT_TRUE(v == 0 || v == 255);
            white += v == 255;
            if (x == 0 || y == 0) {
                EXPECT_EQ(v, 0);
            }
            EXPECT_EQ(at(x, y)[3], 70);
        }
    EXPECT_GT(white, 1000);
    const Bitmap fern = current();
    // Running the same operands again must repaint the same fern, so each run starts its sequence
    // afresh.
    run(IFS_FRN, {3, 5, 128, 128, 128, 128, 128});
    EXPECT_TRUE(sameBitmap(fern, current()));
}

TEST_F(NoiseTest, IfsFrnCustomMapsThatDivergeDrawNothingOutside) {
    beginFlat(64, 0, 0, 0, 0);
    // Points whose coordinates leave the bitmap are not drawn, so the count of white pixels stays
    // small.
    run(IFS_FRN, {0, 20, 255, 255, 255, 255, 255});  // main map scaled by about 2: X, Y explode
    int white = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) white += at(x, y)[0] == 255;
    EXPECT_LT(white, 200);
}

TEST_F(NoiseTest, MandelEscapeCounts) {
    // Each colour byte holds an escape count, and 255 marks a point that did not escape; alpha
    // keeps prev's 21.
    beginFlat(32, 9, 9, 9, 21);
    run(MANDEL, {0, 255, 0, 255});  // corner (-0.777, -0.777), extent 255 / 800
    EXPECT_EQ(at(0, 0)[0], 4);
    EXPECT_EQ(at(0, 31)[1], 7);
    EXPECT_EQ(at(31, 31)[2], 255);
    EXPECT_EQ(at(31, 31)[3], 21);
    run(MANDEL, {255, 0, 255, 0});  // zero extent: every pixel is c = (-0.45825, -0.45825), inside
    EXPECT_TRUE(sameBitmap(make([](int, int, uint8_t* p) { setRgb(p, 255, 255, 255), p[3] = 21; }), current()));
}

TEST_F(NoiseTest, JulSetCountsStepsOverTheUnitSquare) {
    beginFlat(32, 9, 9, 9, 33);
    run(JUL_SET, {0, 0});  // c = 0: bounded inside the unit circle
    EXPECT_EQ(at(0, 0)[0], 255);
    EXPECT_EQ(at(20, 10)[0], 255);
    EXPECT_EQ(at(31, 31)[0], 7);  // |z|^2 1.88, 3.53, 12.5: three steps
    // With both operands at 255, c moves off zero, so pixels that stayed bounded at c = 0 now
    // escape after a few steps.
    run(JUL_SET, {255, 255});
    EXPECT_EQ(at(0, 0)[1], 20);
    EXPECT_EQ(at(16, 0)[2], 17);
    EXPECT_EQ(at(16, 0)[3], 33);
}

}  // namespace
