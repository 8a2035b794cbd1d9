/*
 * Draws short labels into an R, G, B, A image from a built-in 3 x 5 bitmap font: drawLabel first
 * fills a dark box behind the whole text, then looks up each character's glyph and fills one
 * scale-sized block for every lit bit.
 */
#include "app/label_font.h"

namespace {

struct Glyph {
    char c;
    uint16_t rows[5];  // three bits a row, the highest bit leftmost
};

const Glyph GLYPHS[] = {
    {'0', {7, 5, 5, 5, 7}}, {'1', {2, 6, 2, 2, 7}}, {'2', {7, 1, 7, 4, 7}}, {'3', {7, 1, 7, 1, 7}},
    {'4', {5, 5, 7, 1, 1}}, {'5', {7, 4, 7, 1, 7}}, {'6', {7, 4, 7, 5, 7}}, {'7', {7, 1, 1, 1, 1}},
    {'8', {7, 5, 7, 5, 7}}, {'9', {7, 5, 7, 1, 7}}, {':', {0, 2, 0, 2, 0}}, {'.', {0, 0, 0, 0, 2}},
    {'-', {0, 0, 7, 0, 0}}, {' ', {0, 0, 0, 0, 0}}, {'b', {4, 4, 6, 5, 6}}, {'s', {0, 3, 6, 1, 6}},
};

// A linear search; a character outside the table gives null and drawLabel leaves its cell blank.
const Glyph* find(char c) {
    for (const Glyph& g : GLYPHS)
        if (g.c == c) return &g;
    return nullptr;
}

void fill(std::vector<uint8_t>& rgba, int width, int height, int x, int y, int w, int h, uint8_t value) {
    for (int yy = y; yy < y + h; ++yy)
        for (int xx = x; xx < x + w; ++xx) {
            // Blocks are clipped pixel by pixel, so a label near or past the image's edge writes
            // only the part inside.
            if (xx < 0 || yy < 0 || xx >= width || yy >= height) continue;
            uint8_t* p = &rgba[(static_cast<size_t>(yy) * static_cast<size_t>(width) + static_cast<size_t>(xx)) * 4];
            p[0] = p[1] = p[2] = value;
            p[3] = 255;
        }
}

}  // namespace

void drawLabel(std::vector<uint8_t>& rgba, int width, int height, int x, int y, const std::string& text, int scale) {
    const int advance = 4 * scale;
    // Each character takes 4 * scale columns (three of glyph, one of gap) plus one scale of
    // margin; the height is five rows plus a margin above and below: "12" at scale 2 gives a box
    // 18 wide and 14 high.
    fill(rgba, width, height, x, y, static_cast<int>(text.size()) * advance + scale, 7 * scale, 16);
    for (size_t i = 0; i < text.size(); ++i) {
        const Glyph* g = find(text[i]);
        if (!g) continue;
        for (int row = 0; row < 5; ++row)
            for (int col = 0; col < 3; ++col)
                if (g->rows[row] & (4 >> col))
                    fill(rgba, width, height, x + scale + static_cast<int>(i) * advance + col * scale,
                         y + scale + row * scale, scale, scale, 255);
    }
}
