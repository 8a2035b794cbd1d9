// Neighbourhood filters.
#include "texgen_fixture.h"

#include <csignal>

#include "platform/caught_interrupts.h"
#include "texgen/texture_stage.h"

namespace {

constexpr uint32_t BLUR_UP = 23, BLUR_HOR = 24, BLUR_ZM = 25, SHRP_FLT = 26, RANK_FLT = 31, MAX_FLT = 32,
                   MIN_FLT = 33, EDGE_VER = 34, EDGE_MAG = 35, SEAM_FIX = 41;

class FiltersTest : public TexgenTest {
protected:
    Bitmap rows(const std::function<uint8_t(int, int)>& value, uint8_t alpha) {
        return make([&](int x, int y, uint8_t* p) {
            const uint8_t v = value(x, y);
            setRgb(p, v, v, v);
            p[3] = alpha;
        });
    }
    void beginGrey(int side, const std::function<uint8_t(int, int)>& value, uint8_t alpha = 7) {
        begin(side, [&](int x, int y, uint8_t* p) {
            const uint8_t v = value(x, y);
            setRgb(p, v, v, v);
            p[3] = alpha;
        });
    }
    void dirtyScratch() { std::memset(texMemory.scratchBuffer, 0xEE, 12u << 20); }
};

TEST_F(FiltersTest, SmearBlursWithoutPassesCopyPrev) {
    for (uint32_t op : {BLUR_UP, BLUR_HOR}) {
        SCOPED_TRACE(op);
        beginGrey(32, [](int x, int y) { return static_cast<uint8_t>(x * 7 + y); });
        run(op, {0, 9});
        EXPECT_TRUE(sameBitmap(prev(), current()));
    }
}

// 255 passes over a 1024 bitmap take the better part of a second: an interrupt is looked for
// between passes, and once it has come no further pass runs.
TEST_F(FiltersTest, BlursStopBetweenPassesOnceInterrupted) {
    const CaughtInterrupts caught;
    for (uint32_t op : {BLUR_UP, BLUR_HOR, BLUR_ZM}) {
        SCOPED_TRACE(op);
        beginGrey(32, [](int x, int y) { return static_cast<uint8_t>(x * 7 + y * 3); });
        std::raise(SIGINT);
        run(op, {255, 9});
        EXPECT_TRUE(sameBitmap(prev(), current())) << "opcode " << op;
        os::clearInterrupt();
        run(op, {255, 9});
        EXPECT_FALSE(sameBitmap(prev(), current())) << "opcode " << op;
    }
}

TEST_F(FiltersTest, BlurHorFirstPassTruncatesAndAddsBias) {
    beginGrey(32, [](int, int) { return 100; }, 0x40);
    run(BLUR_HOR, {1, 3});  // 50 + 4 * 12 + 3; alpha 3 | 0x40
    EXPECT_TRUE(sameBitmap(rows([](int, int) { return 101; }, 0x43), current()));
    beginGrey(32, [](int x, int) { return static_cast<uint8_t>(x < 16 ? 250 : 8); }, 0x0F);
    run(BLUR_HOR, {1, 200});  // 125 + 4 * 31 + 200 saturates; 4 + 4 * 1 + 200 = 208
    EXPECT_TRUE(sameBitmap(rows([](int x, int) -> uint8_t { return x < 16 ? 255 : 208; }, 0xCF), current()));
}

TEST_F(FiltersTest, BlurUpFirstPassMeetsZeroRowsAboveAndBelow) {
    // p = 0: N1 one row down (old), N4 one row up (new). Row -1 (padding) becomes 50 from row 0;
    // row 0: 50 + 12 + 12 + 6 + 12 = 92; row 1: 97; then 98; the last row has zeros below: 48.
    beginGrey(32, [](int, int) { return 100; });
    run(BLUR_UP, {1, 0});
    EXPECT_TRUE(sameBitmap(rows([](int, int y) -> uint8_t { return y == 0 ? 92 : y == 1 ? 97 : y == 31 ? 48 : 98; }, 7),
                           current()));
}

TEST_F(FiltersTest, LongBlurUpOnASmallBitmapReadsZerosBeyondItsPadding) {
    // From pass 248 on, side 32 reads rows past the lower padding; they read as zeros whatever the
    // scratch buffer held, so the result does not depend on it.
    auto image = [](int x, int y) { return static_cast<uint8_t>((x * 37 + y * 11) & 255); };
    beginGrey(32, image);
    run(BLUR_UP, {255, 1});
    const Bitmap clean = current();
    beginGrey(32, image);
    dirtyScratch();
    run(BLUR_UP, {255, 1});
    EXPECT_TRUE(sameBitmap(clean, current()));
}

TEST_F(FiltersTest, BlurZmAveragesWithTheNeighboursOfItsZoomSample) {
    // a1 = 0 samples (x, y) itself: 4 S + four neighbours, / 8. Row 0 and column 0 are left; the row
    // past the snapshot reads zeros (last row 70, last pixel 60).
    for (bool dirty : {false, true}) {
        beginGrey(32, [](int, int) { return 80; });
        if (dirty) dirtyScratch();
        run(BLUR_ZM, {1, 0});
        EXPECT_TRUE(sameBitmap(rows([](int x, int y) -> uint8_t {
                                   if (x == 0 || y == 0) return 80;
                                   if (y == 31) return x == 31 ? 60 : 70;
                                   return 80;
                               }, 7),
                               current()));
    }
}

TEST_F(FiltersTest, BlurZmSamplesTowardsTheCentre) {
    // a1 = 255: every pixel's sample is the centre (16, 16), whose four neighbours hold 40.
    beginGrey(32, [](int x, int y) { return static_cast<uint8_t>(std::abs(x - 16) + std::abs(y - 16) == 1 ? 40 : 0); });
    run(BLUR_ZM, {1, 255});
    EXPECT_TRUE(sameBitmap(rows([](int x, int y) -> uint8_t {
                               return std::abs(x - 16) + std::abs(y - 16) == 1 ? 40 : 20;  // (4 S + 160) / 8
                           }, 7),
                           current()));
}

TEST_F(FiltersTest, ThreeByThreeFiltersOnAFlatImage) {
    struct Case {
        uint32_t op;
        uint8_t value;
    };
    for (const Case& c : {Case{SHRP_FLT, 100}, Case{RANK_FLT, 100}, Case{MAX_FLT, 100}, Case{MIN_FLT, 100},
                          Case{EDGE_VER, 0}, Case{EDGE_MAG, 181}}) {
        SCOPED_TRACE(c.op);
        beginGrey(32, [](int, int) { return 100; });
        run(c.op);
        EXPECT_TRUE(sameBitmap(rows([&](int, int) { return c.value; }, 7), current())) << c.op;
    }
}

TEST_F(FiltersTest, ShrpFltAroundABrightPixel) {
    beginGrey(32, [](int x, int y) { return static_cast<uint8_t>(x == 10 && y == 10 ? 108 : 100); });
    run(SHRP_FLT);
    EXPECT_EQ(at(10, 10)[0], 120);  // 270 - 100 - 50
    EXPECT_EQ(at(10, 9)[1], 98);    // 250 - 408 / 4 - 50
    EXPECT_EQ(at(11, 11)[2], 99);   // 250 - 100 - 408 / 8
    EXPECT_EQ(at(12, 10)[0], 100);
}

TEST_F(FiltersTest, RankFltWritesTheMedian) {
    beginGrey(32, [](int x, int) { return static_cast<uint8_t>(x * 8); });
    run(RANK_FLT);
    EXPECT_TRUE(sameBitmap(prev(), current()));  // x - 1, x, x + 1 three times: median x
    beginGrey(32, [](int x, int y) { return static_cast<uint8_t>(x == 5 && y == 5 ? 255 : 10); });
    run(RANK_FLT);
    EXPECT_TRUE(sameBitmap(rows([](int, int) { return 10; }, 7), current()));
}

TEST_F(FiltersTest, MaxAndMinGrowByOnePixelWithoutWrapping) {
    beginGrey(32, [](int x, int y) { return static_cast<uint8_t>((x == 10 && y == 10) || (x == 0 && y == 0) ? 200 : 50); });
    run(MAX_FLT);
    EXPECT_TRUE(sameBitmap(rows([](int x, int y) -> uint8_t {
                               const bool near1 = std::abs(x - 10) <= 1 && std::abs(y - 10) <= 1;
                               const bool near0 = x <= 1 && y <= 1;
                               return near1 || near0 ? 200 : 50;
                           }, 7),
                           current()));
    for (uint32_t op : {MAX_FLT, MIN_FLT, SHRP_FLT, RANK_FLT, EDGE_VER, EDGE_MAG}) {  // alpha stays prev's
        SCOPED_TRACE(op);
        begin(32, [](int x, int y, uint8_t* p) { setRgb(p, static_cast<uint8_t>(x * y), 9, 9), p[3] = static_cast<uint8_t>(x * 8 + y); });
        run(op);
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) ASSERT_EQ(at(x, y)[3], static_cast<uint8_t>(x * 8 + y)) << op;
    }
    beginGrey(32, [](int x, int y) { return static_cast<uint8_t>(x == 31 && y == 31 ? 0 : 50); });
    run(MIN_FLT);
    EXPECT_TRUE(sameBitmap(rows([](int x, int y) -> uint8_t { return x >= 30 && y >= 30 ? 0 : 50; }, 7), current()));
}

TEST_F(FiltersTest, EdgeDetectors) {
    beginGrey(32, [](int, int y) { return static_cast<uint8_t>(y < 16 ? 0 : 10); });
    run(EDGE_VER);  // rows 15 and 16 see 0 above and 10 below: 2 * 40
    EXPECT_TRUE(sameBitmap(rows([](int, int y) -> uint8_t { return y == 15 || y == 16 ? 80 : 0; }, 7), current()));

    beginGrey(32, [](int x, int) { return static_cast<uint8_t>(x < 16 ? 0 : 10); });
    run(EDGE_MAG);  // at columns 15 and 16: gx = 30 + 128, gy = 128: sqrt(41348) = 203.3
    EXPECT_TRUE(sameBitmap(rows([](int x, int) -> uint8_t { return x == 15 || x == 16 ? 203 : 181; }, 7), current()));
}

TEST_F(FiltersTest, SeamFixBlendsOppositeEdges) {
    auto halves = [](int x, int) { return static_cast<uint8_t>(x < 32 ? 0 : 200); };
    beginGrey(64, halves);
    run(SEAM_FIX, {64, 0});  // band (64 * 64 / 256) / 2 = 8
    EXPECT_EQ(at(0, 5)[0], 100);
    EXPECT_EQ(at(63, 5)[0], 100);
    EXPECT_EQ(at(4, 5)[1], 50);    // d = (100 * 4) / 8, + 0
    EXPECT_EQ(at(59, 5)[1], 150);  // d + (200 * 4) / 8
    EXPECT_EQ(at(8, 5)[2], 0);
    EXPECT_EQ(at(0, 5)[3], 7);

    beginGrey(64, halves);
    run(SEAM_FIX, {64, 1});  // top and bottom: every column is uniform, so nothing changes
    EXPECT_TRUE(sameBitmap(prev(), current()));
    for (std::pair<int, int> noOp : {std::pair{7, 0}, {64, 2}}) {  // 7 * 64 < 512: band 0
        beginGrey(64, halves);
        run(SEAM_FIX, {noOp.first, noOp.second});
        EXPECT_TRUE(sameBitmap(prev(), current()));
    }
}

}  // namespace
