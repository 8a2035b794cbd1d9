// One frame of the show: the director, the per-frame states, the clears, the views and the capture
// the texture generator asks for.
#pragma once
#include <cstdint>

struct ViewEntry {
    int32_t scene;   // low byte used as a scene index
    int32_t preset;  // 0-255
};

struct FrameState {
    ViewEntry viewList[255];
    int32_t viewCount = 0;
    int32_t captureActive = 0;
    int32_t captureSlot = 0;
    uint32_t framesRendered = 0;
};
extern FrameState frame;

void resetFrameState();
void renderFrame();
// Samples the back buffer into CaptureImage at the capture slot's side (the texture generator's
// scene capture).
void captureFrame();
// Renders one frame as the capture for texture slot `slot` (the texture stage's scene capture).
void renderSceneCapture(uint8_t slot);
