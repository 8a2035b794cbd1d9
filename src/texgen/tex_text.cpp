// Text in the 16 x 16 glyph font (texMemory.glyphFont, laid out as texgen/glyph_font.h says).
#include <cstring>

#include "texgen/glyph_font.h"
#include "texgen/tex_operators.h"
#include "texgen/texture_stage.h"

using namespace tex;

int glyphIndex(char c) {
    const char* found = c == 0 ? nullptr : std::strchr(FONT_CHARACTERS, c);
    return found ? static_cast<int>(found - FONT_CHARACTERS) : -1;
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
