// What a start writes into the live tables before a show's tables are loaded over them: the device
// start does it once, a reload again on tables cleared as at process start.
#pragma once

// The default object in scene 0, camera presets 0-254 set to camera.cameraState, every material's
// power 255.
void writeSceneDefaults();
