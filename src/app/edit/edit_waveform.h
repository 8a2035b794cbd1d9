// The soundtrack's waveform under the timeline.
#pragma once
#include <imgui.h>

#include <string>

// Reads the soundtrack's outline once (a silent show draws a flat line).
void loadWaveform(const std::string& soundtrackPath);
void drawWaveform(ImDrawList* draw, ImVec2 origin, float width, float height);
