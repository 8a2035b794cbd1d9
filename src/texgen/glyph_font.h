// The 16 x 16 glyph font the text operator draws with, as stored (GLYPH_FONT_BYTES): five header bytes
// the engine never reads, then 40 glyphs of 16 row words, each high byte first, bit 15 the
// leftmost column. A show may bring its own font in this layout; fontResource is the built-in one.
#pragma once
#include <array>
#include <cstdint>

// The characters with a glyph, in the font's order; every other character draws nothing.
constexpr char FONT_CHARACTERS[] = "!?.,0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
constexpr int FONT_GLYPHS = sizeof FONT_CHARACTERS - 1;
constexpr int GLYPH_CELL = 16;  // rows, and columns (bits) per row word
constexpr int FONT_HEADER_BYTES = 5;
constexpr int GLYPH_BYTES = 2 * GLYPH_CELL;
constexpr uint32_t GLYPH_FONT_BYTES = FONT_HEADER_BYTES + FONT_GLYPHS * GLYPH_BYTES;

extern const std::array<uint8_t, GLYPH_FONT_BYTES> fontResource;
