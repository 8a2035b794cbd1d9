// Fills, shapes and patterns against values worked out from their rules.
#include "texgen_fixture.h"

namespace {

constexpr uint32_t CONE_MIN = 1, SIN_PLS = 2, CHK_BRD = 3, GRD_VER = 8, FILL_RCT = 11, FILL_CRC = 12,
                   ADD_LGT = 13, DOT_SIN = 19;

class FillsTest : public TexgenTest {};

TEST_F(FillsTest, FillRctRectanglesAreScaledBy255AndClipped) {
    struct Case {
        int x, y, w, h;
        int x0, x1, y0, y1;  // painted columns and rows, end exclusive
    };
    // Side 64: corner ((a0 - a2/2) * 64) / 255 truncating toward zero, size (a2 * 64) / 255.
    const Case cases[] = {
        {127, 127, 255, 255, 0, 64, 0, 64},  // the whole bitmap
        {64, 32, 64, 32, 8, 24, 4, 12},      // x0 = 2048/255, w = 4096/255, y0 = 1024/255, h = 2048/255
        {0, 255, 100, 100, 0, 13, 51, 64},   // x0 = -3200/255 = -12, w = 25; y0 = 13120/255 = 51
        {100, 100, 0, 40, 0, 0, 0, 0},       // zero width draws nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y) + " " + std::to_string(c.w) + "x" + std::to_string(c.h));
        beginFlat(64, 1, 2, 3, 77);
        run(FILL_RCT, {c.x, c.y, c.w, c.h, 10, 20, 30});
        const Bitmap expected = make([&](int x, int y, uint8_t* p) {
            const bool inside = x >= c.x0 && x < c.x1 && y >= c.y0 && y < c.y1;
            inside ? setRgb(p, 30, 20, 10) : setRgb(p, 1, 2, 3);
            p[3] = 77;
        });
        EXPECT_TRUE(sameBitmap(expected, current())) << "case x=" << c.x << " w=" << c.w;
    }
}

TEST_F(FillsTest, FillCrcIsStrictlyInsideItsRadius) {
    beginFlat(32, 0, 0, 0, 9);
    run(FILL_CRC, {128, 128, 32, 200, 100, 50});  // centre (16, 16), radius 4
    int painted = 0;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) painted += at(x, y)[2] == 200;
    EXPECT_EQ(painted, 45);  // lattice points with dx^2 + dy^2 < 16
    EXPECT_EQ(at(16, 16)[0], 50);
    EXPECT_EQ(at(13, 16)[1], 100);
    EXPECT_EQ(at(20, 16)[2], 0);  // exactly on the radius
    EXPECT_EQ(at(16, 12)[2], 0);
    EXPECT_EQ(at(16, 16)[3], 9);

    beginFlat(32, 5, 5, 5, 9);
    run(FILL_CRC, {128, 128, 0, 200, 100, 50});
    EXPECT_TRUE(sameBitmap(prev(), current()));
}

TEST_F(FillsTest, GrdVerRunsFromTheFirstColourTowardsTheLast) {
    beginFlat(32, 1, 1, 1, 40);
    run(GRD_VER, {255, 64, 32, 0, 0, 0});
    const Bitmap expected = make([](int, int y, uint8_t* p) {
        setRgb(p, static_cast<uint8_t>(y), static_cast<uint8_t>(2 * y), static_cast<uint8_t>(255 * y / 32));
        p[3] = 40;
    });
    EXPECT_TRUE(sameBitmap(expected, current()));
    EXPECT_EQ(at(0, 31)[2], 247);  // never the last-row colour 255
}

TEST_F(FillsTest, ChkBrdCellsRowPhasesAndStripes) {
    struct Case {
        int a0, a1;
        int cw, ch;
    };
    const Case cases[] = {{63, 63, 8, 8}, {0, 0, 1, 1}, {255, 63, 32, 8}, {255, 255, 32, 32}, {31, 95, 4, 12}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.a0) + "," + std::to_string(c.a1));
        beginFlat(32, 9, 9, 9, 3);
        run(CHK_BRD, {c.a0, c.a1});
        const Bitmap expected = make([&](int x, int y, uint8_t* p) {
            const auto v = static_cast<uint8_t>(((x / c.cw + y / c.ch) % 2) * 255);
            setRgb(p, v, v, v);
            p[3] = 3;
        });
        EXPECT_TRUE(sameBitmap(expected, current())) << c.a0 << "," << c.a1;
    }
}

TEST_F(FillsTest, SinPlsSumsTwoSinesCountingDownFromTheSide) {
    beginFlat(32, 0, 0, 0, 0);
    run(SIN_PLS, {0, 8, 0, 8});  // both sines at a quarter period: 127 + 63.5 + 63.5
    EXPECT_TRUE(sameBitmap(make([](int, int, uint8_t* p) { setRgb(p, 254, 254, 254); }), current()));
    run(SIN_PLS, {0, 24, 0, 8});
    EXPECT_EQ(at(5, 7)[0], 127);

    // One cycle across: 127 + 63.5 sin(2 pi (32 - x) / 32), every row alike.
    run(SIN_PLS, {64, 0, 0, 0});
    const int column[] = {0, 4, 12, 20, 28};
    const int value[] = {127, 82, 82, 172, 172};
    for (int i = 0; i < 5; ++i)
        for (int y : {0, 13, 31}) EXPECT_EQ(at(column[i], y)[1], value[i]) << column[i];
}

TEST_F(FillsTest, DotSinPutsDotsAtSineHashedPlaces) {
    beginFlat(32, 0, 0, 0, 1);
    run(DOT_SIN, {3, 200});
    // i = 0: (0, 0); i = 1: (181, 40) * 32 / 256; i = 2: (99, 188) * 32 / 256.
    const Bitmap expected = make([](int x, int y, uint8_t* p) {
        const bool dot = (x == 0 && y == 0) || (x == 22 && y == 5) || (x == 12 && y == 23);
        const uint8_t v = dot ? 200 : 0;
        setRgb(p, v, v, v);
        p[3] = 1;
    });
    EXPECT_TRUE(sameBitmap(expected, current()));
    run(DOT_SIN, {0, 90});
    EXPECT_TRUE(sameBitmap(expected, current()));
}

TEST_F(FillsTest, AddLgtBrightensAndDarkensWithinItsRadius) {
    beginFlat(256, 100, 100, 100, 66);
    run(ADD_LGT, {128, 128, 128, 128, 128, 64, 255});  // neutral offsets
    EXPECT_TRUE(sameBitmap(prev(), current()));
    run(ADD_LGT, {128, 128, 255, 0, 255, 0, 255});  // radius 0
    EXPECT_TRUE(sameBitmap(prev(), current()));

    // Radius 64 at (128, 128): R offset +127, G offset -254, B unchanged.
    run(ADD_LGT, {128, 128, 192, 0, 128, 64, 255});
    EXPECT_EQ(at(128, 128)[2], 227);  // f = 1
    EXPECT_EQ(at(128, 128)[1], 0);
    EXPECT_EQ(at(188, 128)[2], 224);  // u = 60: f = 4 * 64 * 255 / 1024 / 65
    EXPECT_EQ(at(128, 191)[2], 131);  // u = 63: f = 0.2452
    EXPECT_EQ(at(128, 191)[1], 37);
    EXPECT_EQ(at(128, 191)[0], 100);
    EXPECT_EQ(at(192, 128)[2], 100);  // at the radius
    EXPECT_EQ(at(0, 0)[2], 100);
    EXPECT_EQ(at(128, 128)[3], 66);
}

TEST_F(FillsTest, ConeMinWithoutConesIsWhite) {
    beginFlat(32, 7, 7, 7, 12);
    run(CONE_MIN, {0, 128, 64, 7});
    EXPECT_TRUE(sameBitmap(make([](int, int, uint8_t* p) { setRgb(p, 255, 255, 255), p[3] = 12; }), current()));
}

TEST_F(FillsTest, ConeMinWithOneConeReadsZeroForUnfilledTableEntries) {
    // One cone: T[0] = 0 and the column entry T[4] was never filled, so it counts as 0 and the cone
    // sits at row 32 - 0, column 32. s = 256, radius 8160 / 256 = 31; the tip is one row up (d =
    // row - 32 + 1) and the grey is (trunc(distance * 256) mod 65536) / 32.
    beginFlat(64, 0, 0, 0, 5);
    run(CONE_MIN, {0, 128, 64, 8});
    EXPECT_EQ(at(32, 31)[0], 0);
    EXPECT_EQ(at(33, 31)[0], 8);
    EXPECT_EQ(at(63, 31)[0], 248);
    EXPECT_EQ(at(2, 31)[0], 240);
    EXPECT_EQ(at(1, 31)[0], 255);  // the left run starts after trunc(Pc - hc)
    EXPECT_EQ(at(32, 41)[1], 80);  // d = 10
    for (int x = 0; x < 64; ++x) {
        EXPECT_EQ(at(x, 0)[2], 255);  // rows 1..62 only
        EXPECT_EQ(at(x, 63)[2], 255);
    }
    EXPECT_EQ(at(32, 31)[3], 5);
}

}  // namespace
