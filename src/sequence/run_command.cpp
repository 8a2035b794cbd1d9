#include "platform/check.h"
#include "scene/camera.h"
#include "scene/scene_tables.h"
#include "sequence/camera_capture.h"
#include "sequence/paths.h"
#include "sequence/slides.h"
#include "sequence/timeline.h"

namespace {

void setScn(const TimelineCommand& c) {
    VORTELLE_CHECK(c.op1 < SCENE_COUNT);  // the loader refuses a scene operand past the table
    selectScene(c.op1);
}

void setCam(const TimelineCommand& c) {
    stopCameraSlide();
    stopCameraCapture();
    stopCameraSpline();
    useCameraPreset(c.op1);
}

void sldCam(const TimelineCommand& c) { startCameraSlide(c.op1, c.op2, commandDurationMs(c)); }

void sldMat(const TimelineCommand& c) { startMaterialSlide(c.op1, c.op2, c.op3, commandDurationMs(c)); }

void sldObj(const TimelineCommand& c) { startObjectSlide(c.op1, c.op2, c.op3, c.op4, c.op5, commandDurationMs(c)); }

void camCap(const TimelineCommand& c) { startCameraCapture(c.op1, c.op2, c.op3, c.op4); }

void setNorm(const TimelineCommand& c) { scene.objects[objectIndex(c.op1, c.op2)].normMode = c.op3; }

void getSplObj(const TimelineCommand& c) { buildObjectPath(c.op1, c.op2, c.op3); }

void splineObj(const TimelineCommand& c) { startPathRun(c.op1, c.op2, c.op3, commandDurationMs(c)); }

void getSplCam(const TimelineCommand& c) { buildCameraPath(c.op1, c.op2, c.op3); }

// Does not switch the camera slide or capture off: a slide still running is overwritten by the
// spline each frame, which the show relies on at its cuts.
void splineCam(const TimelineCommand& c) { startCameraSpline(c.op1, c.op2, c.op3, commandDurationMs(c)); }

void noEffect(const TimelineCommand&) {}

using CommandRunner = void (*)(const TimelineCommand&);

// Indexed by command code, in the order of the name table.
constexpr CommandRunner RUNNERS[COMMAND_CODE_COUNT] = {
    setScn, setCam, sldCam, sldMat, sldObj, camCap, setNorm, getSplObj, splineObj, getSplCam, splineCam,
    noEffect, noEffect,
};

}  // namespace

void runCommand(const TimelineCommand& command) {
    if (command.kind < COMMAND_CODE_COUNT) RUNNERS[command.kind](command);
}
