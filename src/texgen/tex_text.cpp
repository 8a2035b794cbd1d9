// Text in the 16 x 16 glyph font (texMemory.glyphFont: 5 header bytes, then 40 glyphs of 16 row
// words stored high byte first, bit 15 the leftmost column).
#include "texgen/tex_operators.h"
#include "texgen/texture_stage.h"

using namespace tex;

namespace {
constexpr int GLYPH_CELL = 16;
constexpr int FONT_HEADER_BYTES = 5;
constexpr int GLYPH_BYTES = 32;
}  // namespace

int glyphIndex(char c) {
    switch (c) {
        case '!': return 0;
        case '?': return 1;
        case '.': return 2;
        case ',': return 3;
        default: break;
    }
    if (c >= '0' && c <= '9') return c - 44;
    if (c >= 'A' && c <= 'Z') return c - 51;
    return -1;
}

// Pen at (a0, a1) /256-scaled; the advance is in pixels, unscaled, and applies to every character.
// Characters the font has no glyph for are skipped like a space.
void TxtOut(uint8_t* bitmap, int32_t x, int32_t y, int32_t advance, const char* text) {
    int penX = scale256(x);
    const int penY = scale256(y);
    for (int i = 0; i < 255 && text[i] != 0; ++i) {
        const int glyph = glyphIndex(text[i]);
        if (glyph >= 0) drawGlyph(bitmap, glyph, penX, penY);
        penX += advance;
    }
}

// Glyph row r lands on bitmap row y + 16 - r and bit b on column x + 16 - b, so the glyph's rows
// come out in reverse order; this is how every stored text was designed. A cell that would start
// beyond side - 16 is skipped whole; one below it is moved up. Ink outside the bitmap (only a font
// with ink in rows 0-1 or bits 0-1 has any) is not drawn.
void drawGlyph(uint8_t* bitmap, int glyph, int x, int y) {
    const int limit = side() - GLYPH_CELL;
    y = std::min(y, limit);
    if (x > limit) return;
    const uint8_t* rows = texMemory.glyphFont + FONT_HEADER_BYTES + GLYPH_BYTES * glyph;
    for (int r = 0; r < GLYPH_CELL; ++r) {
        const int word = rows[2 * r] * 256 + rows[2 * r + 1];
        const int row = y + GLYPH_CELL - r;
        if (word == 0 || row >= side()) continue;
        for (int b = 0; b < GLYPH_CELL; ++b) {
            const int column = x + GLYPH_CELL - b;
            if ((word >> b & 1) && column < side()) writeRgb(pixel(bitmap, column, row), 255, 255, 255);
        }
    }
}
