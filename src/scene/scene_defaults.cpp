/*
 * Writes the start-up defaults into the live tables; preset VIEW_SAVE_PRESET keeps its earlier
 * value.
 */
#include "scene/scene_defaults.h"

#include "scene/camera.h"
#include "scene/scene_tables.h"

void writeSceneDefaults() {
    writeDefaultObject();
    for (int i = 0; i < VIEW_SAVE_PRESET; ++i) setCameraPreset(i, camera.cameraState);
    for (MaterialRecord& m : scene.materials) m.Power = 255.0f;
}
