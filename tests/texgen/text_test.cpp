// Text: glyph placement (rows reversed), pen advance, skipping and clipping; the built-in font's
// layout and how far its glyphs are apart, with pictures of it to look at.
#include <algorithm>
#include <array>
#include <bit>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/image_write.h"
#include "texgen/glyph_font.h"
#include "texgen/texture_stage.h"
#include "texgen_fixture.h"

namespace {

constexpr uint32_t TXT_OUT = 15;

class TextTest : public TexgenTest {
protected:
    void SetUp() override {
        TexgenTest::SetUp();
        std::memcpy(texMemory.glyphFont, fontResource.data(), GLYPH_FONT_BYTES);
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
    int inkIn(int x0, int y0, int width, int height) const {
        int n = 0;
        for (const std::string& row : ink(x0, y0, width, height))
            n += static_cast<int>(std::count(row.begin(), row.end(), 'X'));
        return n;
    }
    int inkCount() const {
        int n = 0;
        for (int y = 0; y < texgen.texSide; ++y)
            for (int x = 0; x < texgen.texSide; ++x) n += at(x, y)[1] == 255;
        return n;
    }
};

// "A" (glyph 14, a lower-case a) with its cell at (0, 0): glyph row r lands on bitmap row 16 - r,
// bit b on column 16 - b. Rows 0 to 16 of the bitmap, columns 0 to 16.
const std::vector<std::string> GLYPH_A = {
    ".................",  // 0
    ".................",  // 1: glyph row 15
    ".................",  // 2
    "...XXXXXXXXXXXX..",  // 3: glyph row 13, 3FFC
    "...XXXXXXXXXXXX..",  // 4
    ".XX..........XX..",  // 5: glyph row 11, C00C
    ".XX..........XX..",  // 6
    "...XXXXXXXXXXXX..",  // 7: glyph row 9, 3FFC
    "...XXXXXXXXXXXX..",  // 8
    ".............XX..",  // 9: glyph row 7, 000C
    ".............XX..",  // 10
    ".XXXXXXXXXXXX....",  // 11: glyph row 5, FFF0
    ".XXXXXXXXXXXX....",  // 12
    ".................",  // 13
    ".................",  // 14
    ".................",  // 15
    ".................",  // 16: glyph row 0
};
constexpr int A_INK = 2 * (12 + 4 + 12 + 2 + 12);

TEST_F(TextTest, GlyphRowsLandInReverseOrder) {
    beginFlat(64, 0, 0, 0, 5);
    write(0, 0, 16, "A");
    EXPECT_EQ(ink(0, 0, 17, 17), GLYPH_A);
    EXPECT_EQ(at(1, 5)[3], 5);
    EXPECT_EQ(inkCount(), A_INK);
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
    EXPECT_EQ(inkCount(), A_INK);

    beginFlat(128, 0, 0, 0, 0);
    write(0, 0, 16, "");
    EXPECT_TRUE(sameBitmap(prev(), current()));
    write(0, 0, 16, "!?.,");  // punctuation has glyphs: ink in each of the four cells
    for (int cell = 0; cell < 4; ++cell) EXPECT_GT(inkIn(16 * cell, 0, 16, 17), 0) << cell;
}

TEST_F(TextTest, CellsPastTheRightEdgeAreSkippedWholeAndLowCellsMoveUp) {
    beginFlat(64, 0, 0, 0, 0);
    write(128, 255, 16, "AAA");  // pen x 32, 48 (= side - 16, drawn), 64 (skipped); y 63 -> 48
    const std::vector<std::string> cell(GLYPH_A.begin(), GLYPH_A.begin() + 16);
    EXPECT_EQ(ink(32, 48, 17, 16), cell);
    EXPECT_EQ(inkCount(), 2 * A_INK);
}

// Grey pictures in reading order, row 0 at the top.
using Grey = std::vector<std::vector<uint8_t>>;

Grey enlarged(const Grey& picture, int k) {
    Grey out;
    for (const auto& row : picture) {
        std::vector<uint8_t> wide;
        for (uint8_t v : row) wide.insert(wide.end(), k, v);
        out.insert(out.end(), k, wide);
    }
    return out;
}

// 2 x 2 pixels averaged into one, as a plate half the texture's size shows it.
Grey halved(const Grey& picture) {
    Grey out;
    for (size_t y = 0; y + 1 < picture.size(); y += 2) {
        std::vector<uint8_t> row;
        for (size_t x = 0; x + 1 < picture[y].size(); x += 2)
            row.push_back(static_cast<uint8_t>(
                (picture[y][x] + picture[y][x + 1] + picture[y + 1][x] + picture[y + 1][x + 1]) / 4));
        out.push_back(row);
    }
    return out;
}

// The parts one below the other on dark grey with a 4-pixel margin, as a PNG.
bool writeStacked(const std::vector<Grey>& parts, const std::string& path) {
    size_t width = 0;
    for (const Grey& part : parts)
        for (const auto& row : part) width = std::max(width, row.size() + 8);
    std::vector<uint8_t> rgba;
    const auto addRow = [&](const std::vector<uint8_t>& row) {
        for (size_t x = 0; x < width; ++x) {
            const uint8_t v = x >= 4 && x - 4 < row.size() ? row[x - 4] : 48;
            rgba.insert(rgba.end(), {v, v, v, 255});
        }
    };
    for (const Grey& part : parts) {
        for (int i = 0; i < 4; ++i) addRow({});
        for (const auto& row : part) addRow(row);
    }
    for (int i = 0; i < 4; ++i) addRow({});
    return writePngRgba(path, rgba.data(), static_cast<int>(width), static_cast<int>(rgba.size() / 4 / width));
}

// Every text a TxtOut of the built-in show writes, in file order.
std::vector<std::string> showTexts() {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(VORTELLE_SOURCE_DIR "/content/show"))
        if (entry.path().extension() == ".show") files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    std::vector<std::string> texts;
    for (const auto& file : files) {
        SCOPED_TRACE(file);
        std::ifstream in(file);
        for (std::string line; std::getline(in, line);) {
            const size_t op = line.find("TxtOut"), open = line.find("text=\"", op);
            if (op == std::string::npos || open == std::string::npos) continue;
            const size_t close = line.find('"', open + 6);
            texts.push_back(line.substr(open + 6, close - open - 6));
        }
    }
    return texts;
}

// Pictures for a person to check, in the build directory: render_font_glyphs.png has the 40 glyphs
// eight times enlarged, ten to a row; render_font_show_size.png has them in one row and every text
// of the built-in show, each as drawn and halved as a plate across the screen shows it.
TEST_F(TextTest, FontPicturesToLookAt) {
    beginFlat(1024, 0, 0, 0, 0);
    // A line of cells at y 0 in reading order: bitmap rows 16 down to 1.
    const auto line = [&](int width) {
        Grey picture;
        for (int y = GLYPH_CELL; y >= 1; --y) {
            std::vector<uint8_t> row;
            for (int x = 0; x < width; ++x) row.push_back(at(x, y)[0]);
            picture.push_back(row);
        }
        std::memset(texgen.currentBitmap, 0, bitmapBytes());
        return picture;
    };
    for (int g = 0; g < FONT_GLYPHS; ++g) drawGlyph(texgen.currentBitmap, g, GLYPH_CELL * g, 0);
    const Grey glyphs = line(GLYPH_CELL * FONT_GLYPHS + 1);

    std::vector<Grey> rowsOfTen;
    for (int first = 0; first < FONT_GLYPHS; first += 10) {
        Grey part;
        for (const auto& row : glyphs)
            part.emplace_back(row.begin() + GLYPH_CELL * first, row.begin() + GLYPH_CELL * (first + 10));
        rowsOfTen.push_back(enlarged(part, 8));
    }
    ASSERT_TRUE(writeStacked(rowsOfTen, "render_font_glyphs.png"));

    std::vector<Grey> showSize = {glyphs, halved(glyphs)};
    const std::vector<std::string> texts = showTexts();
    EXPECT_GE(texts.size(), 10u);
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        write(0, 0, 16, text.c_str());
        const Grey drawn = line(16 * static_cast<int>(text.size()) + 1);
        showSize.push_back(drawn);
        showSize.push_back(halved(drawn));
    }
    ASSERT_TRUE(writeStacked(showSize, "render_font_show_size.png"));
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

// A glyph's rows as words, bit 15 the leftmost column.
using GlyphRows = std::array<uint16_t, GLYPH_CELL>;

GlyphRows storedRows(int glyph) {
    GlyphRows rows{};
    const uint8_t* bytes = fontResource.data() + FONT_HEADER_BYTES + GLYPH_BYTES * glyph;
    for (int r = 0; r < GLYPH_CELL; ++r) rows[r] = static_cast<uint16_t>(bytes[2 * r] << 8 | bytes[2 * r + 1]);
    return rows;
}

TEST(FontResource, HeaderAndGlyphRows) {
    EXPECT_EQ(std::vector<uint8_t>(fontResource.begin(), fontResource.begin() + 5),
              (std::vector<uint8_t>{0x00, 0x00, 0x10, 0x85, 0x00}));
    const GlyphRows a = storedRows(14), z = storedRows(39);
    EXPECT_EQ(a[4], 0xFFF0);  // the top bar of the a
    EXPECT_EQ(a[8], 0x3FFC);  // the top of its bowl
    EXPECT_EQ(z[4], 0xFFFC);
    EXPECT_EQ(z[7], 0x00E0);  // the diagonal, three pixels wide
    EXPECT_EQ(z[13], 0xFFFC);
    for (int g = 0; g < FONT_GLYPHS; ++g) {
        const GlyphRows rows = storedRows(g);
        int ink = 0;
        for (int r = 0; r < GLYPH_CELL; ++r) {
            EXPECT_EQ(rows[r] & 3, 0) << FONT_CHARACTERS[g] << " row " << r;  // the two rightmost columns
            if (r < 2) {
                EXPECT_EQ(rows[r], 0) << FONT_CHARACTERS[g] << " row " << r;
            }
            ink += std::popcount(rows[r]);
        }
        EXPECT_GT(ink, 0) << FONT_CHARACTERS[g];  // punctuation included
    }
}

// How far two glyphs are apart for a reader: the pixels whose ink differs; and, for a plate drawn at
// half its texture's size, the same after averaging 2 x 2 pixels into one, in quarter pixels, at
// the least favourable of the four phases the text can land on.
int differingPixels(const GlyphRows& a, const GlyphRows& b) {
    int n = 0;
    for (int r = 0; r < GLYPH_CELL; ++r) n += std::popcount(static_cast<uint16_t>(a[r] ^ b[r]));
    return n;
}

int inkAt(const GlyphRows& rows, int x, int y) {
    return x >= 0 && x < GLYPH_CELL && y >= 0 && y < GLYPH_CELL ? rows[y] >> (GLYPH_CELL - 1 - x) & 1 : 0;
}

int halvedDifference(const GlyphRows& a, const GlyphRows& b) {
    int least = GLYPH_CELL * GLYPH_CELL;
    for (int phaseY = 0; phaseY < 2; ++phaseY)
        for (int phaseX = 0; phaseX < 2; ++phaseX) {
            int sum = 0;
            for (int y = -phaseY; y < GLYPH_CELL; y += 2)
                for (int x = -phaseX; x < GLYPH_CELL; x += 2) {
                    int quarters = 0;
                    for (int i = 0; i < 4; ++i)
                        quarters += inkAt(a, x + i % 2, y + i / 2) - inkAt(b, x + i % 2, y + i / 2);
                    sum += std::abs(quarters);
                }
            least = std::min(least, sum);
        }
    return least;
}

// Two 2 x 2 blocks, whole or halved: an ascender tells h from n and a stem m from n by that much.
// The earlier font's c and o, e and z, 3 and 9, 5 and 6 were one block (4 pixels, 4 quarters
// halved) apart and were read as each other; the least among its letters and digits was that.
constexpr int MIN_DIFFERING_PIXELS = 8;
constexpr int MIN_HALVED_DIFFERENCE = 8;

TEST(FontResource, EveryLetterAndDigitDiffersClearlyFromTheOthers) {
    for (int g = glyphIndex('0'); g < FONT_GLYPHS; ++g)
        for (int h = g + 1; h < FONT_GLYPHS; ++h) {
            const GlyphRows a = storedRows(g), b = storedRows(h);
            const std::string pair = {FONT_CHARACTERS[g], ' ', FONT_CHARACTERS[h]};
            EXPECT_GE(differingPixels(a, b), MIN_DIFFERING_PIXELS) << pair;
            EXPECT_GE(halvedDifference(a, b), MIN_HALVED_DIFFERENCE) << pair;
        }

    // The earlier c and o, which differed in the right stem only, fall below both margins.
    const GlyphRows oldC = {0, 0, 0, 0, 0, 0, 0xFFFC, 0xFFFC, 0xC000, 0xC000, 0xFFFC, 0xFFFC, 0, 0, 0, 0};
    GlyphRows oldO = oldC;
    oldO[8] = oldO[9] = 0xC00C;
    EXPECT_LT(differingPixels(oldC, oldO), MIN_DIFFERING_PIXELS);
    EXPECT_LT(halvedDifference(oldC, oldO), MIN_HALVED_DIFFERENCE);
}

}  // namespace
