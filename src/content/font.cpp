#include "content/font.h"

// Placeholder until the glyph data lands with the text operator.
const uint8_t fontResource[1285] = {};
