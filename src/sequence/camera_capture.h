// The camera capture: the camera's eye and target ride on two objects, moved by their modifiers.
// It has no end of its own; SetCam, SldCam and a new CamCap switch it off or replace it.
#pragma once
#include <cstdint>

struct CameraCapture {
    uint8_t active;
    uint8_t eyeScene, eyeObject;
    uint8_t targetScene, targetObject;
};
extern CameraCapture cameraCapture;

void resetCameraCapture();
void stopCameraCapture();
void startCameraCapture(uint8_t eyeScene, uint8_t eyeObject, uint8_t targetScene, uint8_t targetObject);
void updateCameraCapture();
