// The 16 x 16 glyph font the text operator draws with, stored as its 1285-byte resource.
#pragma once
#include <cstdint>

extern const uint8_t fontResource[1285];
