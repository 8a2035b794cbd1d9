// Slides: linear blends from a start state toward a target state over a time, started by timeline
// commands and advanced once per frame by the director. One camera slide, one material slide slot
// per material, and a compacted list of object slides.
#pragma once
#include <cstdint>

constexpr int MATERIAL_SLIDE_SLOTS = 256;
constexpr int OBJECT_SLIDE_SLOTS = 256;
constexpr int MAX_OBJECT_SLIDES = 255;  // the count is a byte

struct CameraSlide {
    uint8_t active;
    uint8_t fromPreset, toPreset;
    double startTime, length;
};

struct MaterialSlide {
    double length, startTime;
    uint8_t target;
    uint8_t active;
};

struct ObjectSlide {
    double length, startTime;
    uint8_t active;
    uint8_t destScene, destObject;
    uint8_t srcScene, srcObject;
};

struct SlideState {
    CameraSlide cameraSlide;
    MaterialSlide materialSlides[MATERIAL_SLIDE_SLOTS];
    ObjectSlide objectSlides[OBJECT_SLIDE_SLOTS];
    uint8_t objectSlideCount;
};
extern SlideState slides;

void resetSlides();
// Every slide stopped: no object or material slide left, the camera slide off.
void stopSlides();
void stopCameraSlide();

// Starts are called by the timeline commands with the director's eventTime set.
void startCameraSlide(uint8_t fromPreset, uint8_t toPreset, double length);
void startMaterialSlide(uint8_t material, uint8_t target, uint8_t restart, double length);
void startObjectSlide(uint8_t destScene, uint8_t destObject, uint8_t srcScene, uint8_t srcObject,
                      uint8_t restart, double length);

// Per-frame updates, in the order the director calls them (with the camera capture before and the
// camera spline and path runs in between).
void updateCameraSlide();
void updateMaterialSlides();
void updateObjectSlides();
