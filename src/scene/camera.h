// The camera: its state, the presets, the per-view rotation basis and the transform that brings
// world-unit vectors into the device coordinates the fixed view and projection expect.
#pragma once

struct CameraState {
    double targetX, targetY, targetZ;  // look-at point, stored units
    double eyeX, eyeY, eyeZ;           // only the direction eye -> target matters
    double roll;                       // radians, added to the derived roll
    double scale;                      // world scale
};

struct CameraBasis {
    double cosYaw, sinYaw, cosPitch, sinPitch, cosRoll, sinRoll;
};

struct Vec3d {
    double x, y, z;
};

constexpr int CAMERA_PRESET_COUNT = 256;
constexpr int VIEW_SAVE_PRESET = 255;

struct CameraGlobals {
    CameraState cameraState;
    CameraState cameraPresets[CAMERA_PRESET_COUNT];
    CameraBasis cameraBasis;
};
extern CameraGlobals camera;

constexpr CameraState INITIAL_CAMERA = {0, 0, 0, 0, 0, 100, 0, 1.0};

void resetCamera();
// The live camera becomes `state`.
void setCamera(const CameraState& state);
// The live camera becomes preset `preset`.
void useCameraPreset(int preset);
void setCameraPreset(int preset, const CameraState& state);
// The live eye seen in a mirror across x = 0 (the mirror-eye shape, for the objects after it).
void mirrorCameraEye();
void computeCameraBasis();
// Rotation by yaw, pitch and roll, second and third results exchanged.
Vec3d cameraTransform(double x, double y, double z);
