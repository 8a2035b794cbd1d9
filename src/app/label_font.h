// A 3 x 5 pixel font for labels on review sheets: digits, ':', '.', '-', ' ', 'b', 's'.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Draws `text` into an R, G, B, A image of `width` columns at (x, y), each font pixel a
// scale x scale block, in white on a dark box.
void drawLabel(std::vector<uint8_t>& rgba, int width, int height, int x, int y, const std::string& text, int scale);
