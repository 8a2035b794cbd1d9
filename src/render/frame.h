// One frame of the show: the director, the per-frame states, the clears, the views and the capture
// the texture generator asks for.
#pragma once
#include <cstdint>

struct ViewEntry {
    int32_t scene;   // low byte used as a scene index
    int32_t preset;  // 0-255
};

// What one renderFrame cost and sent. Times are in ms of a monotonic clock (real time, not the
// virtual clock): the director's update, every mesh build, and drawing, the rest of the frame with
// its device calls and the present (which waits for the display when vsync is on). The three add up
// to totalMs. The counts are those of gfx::frameCounters() over the frame.
struct FrameFigures {
    uint32_t frameNumber = 0;  // frame.framesRendered before this frame: 0 for the first one
    double showTime = 0;       // director.showTime after its update, ms
    double totalMs = 0;
    double directorMs = 0;
    double meshMs = 0;
    double drawMs = 0;
    uint32_t vertices = 0;
    uint32_t triangles = 0;
    uint32_t drawCalls = 0;
};
// The figures of the last FRAME_FIGURE_FRAMES frames (ten seconds at 60 frames a second).
constexpr int FRAME_FIGURE_FRAMES = 600;

struct FrameState {
    ViewEntry viewList[255];
    int32_t viewCount = 0;
    int32_t captureActive = 0;
    int32_t captureSlot = 0;
    uint32_t framesRendered = 0;
    FrameFigures figures[FRAME_FIGURE_FRAMES];  // a ring, the next frame's figures at figureNext
    int32_t figureNext = 0;
    int32_t figureCount = 0;                    // frames held, up to FRAME_FIGURE_FRAMES
    int64_t meshNs = 0;                         // mesh building so far in this frame
};
extern FrameState frame;

void resetFrameState();
// As resetFrameState, but the count of frames drawn (not show state) is kept.
void resetFrameShowState();
// Adds a mesh build's time to this frame's.
void addMeshTime(int64_t ns);
void renderFrame();

// The figures of the last frame rendered; all zero before the first one. The reference stays valid
// for the run; its contents change with the next frame.
const FrameFigures& lastFrameFigures();
// How many frames the ring holds: every frame rendered, up to FRAME_FIGURE_FRAMES.
int frameFigureCount();
// The ring in order: 0 is the oldest frame held, frameFigureCount() - 1 the last one. An index out
// of that range gives a record of zeros.
const FrameFigures& frameFiguresAt(int index);
// The monotonic clock the figures are taken with, in ns from an arbitrary start.
int64_t frameClockNs();

// Samples the back buffer into CaptureImage at the capture slot's side (the texture generator's
// scene capture).
void captureFrame();
// Renders one frame as the capture for texture slot `slot` (the texture stage's scene capture).
void renderSceneCapture(uint8_t slot);
