#include "render/objects.h"

// Object drawing lands with the mesh builder; until then a view draws nothing.
ObjectDrawState objectDraw;
void resetObjectDrawState() { objectDraw = ObjectDrawState{}; }
void setupLights() {}
void drawObjects() {}
void setupLayers() {}
void setupFog() {}
uint32_t fogColour(float, float, float) { return 0; }
