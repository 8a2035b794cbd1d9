// Text: glyph placement (rows reversed), pen advance, skipping and clipping.
#include "texgen/glyph_font.h"
#include "texgen/texture_stage.h"
#include "texgen_fixture.h"

namespace {

constexpr uint32_t TXT_OUT = 15;

class TextTest : public TexgenTest {
protected:
    void SetUp() override {
        TexgenTest::SetUp();
        std::memcpy(texMemory.glyphFont, fontResource, sizeof fontResource);
    }
    void write(int x, int y, int advance, const char* text) {
        std::strncpy(texgen.opText, text, sizeof texgen.opText - 1);
        run(TXT_OUT, {x, y, advance});
    }
    // Ink of the current bitmap in a window, one string per row, 'X' for white.
    std::vector<std::string> ink(int x0, int y0, int width, int height) const {
        std::vector<std::string> rows;
        for (int y = y0; y < y0 + height; ++y) {
            std::string row;
            for (int x = x0; x < x0 + width; ++x) row += at(x, y)[0] == 255 ? 'X' : '.';
            rows.push_back(row);
        }
        return rows;
    }
    int inkCount() const {
        int n = 0;
        for (int y = 0; y < texgen.texSide; ++y)
            for (int x = 0; x < texgen.texSide; ++x) n += at(x, y)[1] == 255;
        return n;
    }
};

// "A" (glyph 14) with its cell at (0, 0): glyph row r lands on bitmap row 16 - r, bit b on
// column 16 - b. Rows 0 to 16 of the bitmap, columns 0 to 16.
const std::vector<std::string> GLYPH_A = {
    ".................",  // 0
    ".................",  // 1
    ".................",  // 2
    ".................",  // 3
    ".................",  // 4
    ".XXXXXXXXXXXXXX..",  // 5: glyph row 11, FFFC
    ".XXXXXXXXXXXXXX..",  // 6: glyph row 10
    ".XX..........XX..",  // 7: glyph row 9, C00C
    ".XX..........XX..",  // 8
    ".XXXXXXXXXXXXXX..",  // 9: glyph row 7, FFFC
    ".XXXXXXXXXXXXXX..",  // 10
    ".............XX..",  // 11: glyph row 5, 000C
    ".............XX..",  // 12
    ".....XXXXXXXXXX..",  // 13: glyph row 3, 0FFC
    ".....XXXXXXXXXX..",  // 14
    ".................",  // 15
    ".................",  // 16
};

TEST_F(TextTest, GlyphRowsLandInReverseOrder) {
    beginFlat(64, 0, 0, 0, 5);
    write(0, 0, 16, "A");
    EXPECT_EQ(ink(0, 0, 17, 17), GLYPH_A);
    EXPECT_EQ(at(1, 5)[3], 5);
    EXPECT_EQ(inkCount(), 2 * (14 + 4 + 14 + 2 + 10));
}

TEST_F(TextTest, PenPositionIsScaledAndAdvanceIsNot) {
    beginFlat(64, 0, 0, 0, 0);
    write(64, 32, 20, "AA");  // pen (16, 8), then (36, 8)
    EXPECT_EQ(ink(16, 8, 17, 17), GLYPH_A);
    EXPECT_EQ(ink(36, 8, 17, 17), GLYPH_A);
}

TEST_F(TextTest, SpacesAndUnknownCharactersAdvanceWithoutDrawing) {
    beginFlat(128, 0, 0, 0, 0);
    write(0, 0, 16, " a#A");  // the 'A' is the fourth character: pen 48
    EXPECT_EQ(ink(48, 0, 17, 17), GLYPH_A);
    EXPECT_EQ(inkCount(), 88);

    beginFlat(128, 0, 0, 0, 0);
    write(0, 0, 16, "");
    EXPECT_TRUE(sameBitmap(prev(), current()));
    write(0, 0, 16, "!?.,");  // blank glyphs in the stored font
    EXPECT_TRUE(sameBitmap(prev(), current()));
}

TEST_F(TextTest, CellsPastTheRightEdgeAreSkippedWholeAndLowCellsMoveUp) {
    beginFlat(64, 0, 0, 0, 0);
    write(128, 255, 16, "AAA");  // pen x 32, 48 (= side - 16, drawn), 64 (skipped); y 63 -> 48
    const std::vector<std::string> cell(GLYPH_A.begin(), GLYPH_A.begin() + 16);
    EXPECT_EQ(ink(32, 48, 17, 16), cell);
    EXPECT_EQ(inkCount(), 2 * 88);
}

TEST_F(TextTest, GlyphsMapByTheFontOrder) {
    EXPECT_EQ(glyphIndex('!'), 0);
    EXPECT_EQ(glyphIndex(','), 3);
    EXPECT_EQ(glyphIndex('0'), 4);
    EXPECT_EQ(glyphIndex('9'), 13);
    EXPECT_EQ(glyphIndex('A'), 14);
    EXPECT_EQ(glyphIndex('Z'), 39);
    for (char c : {' ', 'a', '#', '@', '[', static_cast<char>(0xC4)}) EXPECT_EQ(glyphIndex(c), -1) << c;
}

TEST_F(TextTest, InkOfAForeignFontStaysInsideTheBitmap) {
    beginFlat(32, 0, 0, 0, 0);
    std::memset(texMemory.glyphFont + 5 + 32 * 14, 0xFF, 32);  // every bit of "A" set
    write(128, 255, 16, "A");  // cell at (16, 16): row 0 and bit 0 would land on 32
    EXPECT_EQ(inkCount(), 15 * 15);
    EXPECT_EQ(at(17, 17)[0], 255);
    EXPECT_EQ(at(16, 20)[0], 0);
}

TEST(FontResource, HeaderAndGlyphRows) {
    EXPECT_EQ(fontResource[2], 0x10);
    EXPECT_EQ(fontResource[3], 0x85);
    const uint8_t* a = fontResource + 5 + 32 * 14;  // "A", rows 2 and 6
    EXPECT_EQ(a[4], 0x0F);
    EXPECT_EQ(a[5], 0xFC);
    EXPECT_EQ(a[12], 0xFF);
    const uint8_t* z = fontResource + 5 + 32 * 39;  // "Z", row 15
    EXPECT_EQ(z[30], 0xFF);
    EXPECT_EQ(z[31], 0xC0);
    for (int g = 0; g < 40; ++g)
        for (int r = 0; r < 16; ++r) {
            const int word = fontResource[5 + 32 * g + 2 * r] << 8 | fontResource[6 + 32 * g + 2 * r];
            EXPECT_EQ(word & 3, 0);  // the two rightmost columns are blank
            if (r < 2 || g < 4) {
                EXPECT_EQ(word, 0);
            }
        }
}

}  // namespace
