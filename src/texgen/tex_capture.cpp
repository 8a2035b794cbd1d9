// Scene capture: the texture stage asks the renderer, through the hook it installs, for one frame
// of a scene captured at the program's side, and copies it into the current step.
#include "scene/camera.h"
#include "scene/scene_tables.h"
#include "scene/texture_slots.h"
#include "texgen/tex_operators.h"
#include "texgen/texture_programs.h"
#include "texgen/texture_stage.h"

using namespace tex;

// The capture arrives in CaptureImage side x side, bottom row first as the renderer stores it; its
// colour goes into this step, alpha stays prev's.
void RndScn(uint8_t* bitmap, const int32_t* a) {
    if (a[0] >= TEX_NO_CAPTURE_SCENE) return;
    const uint8_t savedScene = scene.currentScene;
    const CameraState savedCamera = camera.cameraState;
    TextureSlot& slot = textureSlots[texgen.currentSlot];
    const int32_t savedSide = slot.captureSide;
    selectScene(static_cast<uint8_t>(a[0]));
    useCameraPreset(a[1]);
    slot.captureSide = side();
    if (sceneCaptureHook) sceneCaptureHook(static_cast<uint8_t>(texgen.currentSlot));
    slot.captureSide = savedSide;
    setCamera(savedCamera);
    selectScene(savedScene);
    copyCaptureImage(bitmap);
}

void copyCaptureImage(uint8_t* bitmap) {
    const uint8_t* capture = texMemory.captureImage;
    const size_t bytes = bitmapBytes();
    for (size_t i = 0; i < bytes; i += 4) copyRgb(bitmap + i, capture + i);
}
