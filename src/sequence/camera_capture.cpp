#include "sequence/camera_capture.h"

#include "mesh/modifiers.h"
#include "scene/camera.h"
#include "scene/scene_tables.h"
#include "sequence/paths.h"
#include "sequence/slides.h"

CameraCapture cameraCapture;

void resetCameraCapture() { cameraCapture = CameraCapture{}; }

void stopCameraCapture() { cameraCapture.active = 0; }

void startCameraCapture(uint8_t eyeScene, uint8_t eyeObject, uint8_t targetScene, uint8_t targetObject) {
    cameraCapture = CameraCapture{1, eyeScene, eyeObject, targetScene, targetObject};
    stopCameraSlide();
    stopCameraSpline();
}

namespace {

// The object's live position moved by its modifiers, in stored units. The object becomes the
// current one of its scene and stays so.
CapturedPoint capturedPosition(uint8_t sceneIndex, uint8_t object) {
    selectScene(sceneIndex);
    selectObject(object);
    const CapturedPoint offset = modifiedOrigin();
    const ObjectRecord& o = currentObject();
    return {o.posX + STORED_UNITS_PER_WORLD_UNIT * offset.x, o.posY + STORED_UNITS_PER_WORLD_UNIT * offset.y,
            o.posZ + STORED_UNITS_PER_WORLD_UNIT * offset.z};
}

}  // namespace

void updateCameraCapture() {
    if (!cameraCapture.active) return;
    const uint8_t remembered = scene.currentScene;
    const CapturedPoint eye = capturedPosition(cameraCapture.eyeScene, cameraCapture.eyeObject);
    CameraState c = camera.cameraState;
    c.eyeX = eye.x;
    c.eyeY = eye.y;
    c.eyeZ = eye.z;
    setCamera(c);  // the target's modifiers see the new eye
    const CapturedPoint target = capturedPosition(cameraCapture.targetScene, cameraCapture.targetObject);
    c.targetX = target.x;
    c.targetY = target.y;
    c.targetZ = target.z;
    setCamera(c);
    selectScene(remembered);
}
