// The authoring mode's panels, drawn with Dear ImGui over the picture: time, inspector, textures,
// look and measure, and the source's messages. Each panel lives in a file of its own.
#pragma once

// All of them, once a frame, between overlay::beginFrame and overlay::endFrame.
void drawEditPanels();

void drawTimePanel();
void drawInspectorPanel();
void drawTexturePanel();
void drawLookPanel();
void drawMeasurePanel();
void drawMessagesPanel();
