/*
 * Holds the one camera state, its presets and the basis derived from it. computeCameraBasis turns
 * the eye-to-target direction and the roll into sines and cosines, and cameraTransform applies
 * them. After any change to cameraState, computeCameraBasis must run again before points are
 * transformed.
 */
#include "scene/camera.h"

#include <cmath>
#include <cstring>

CameraGlobals camera;

void resetCamera() { std::memset(&camera, 0, sizeof camera); }

void setCamera(const CameraState& state) { camera.cameraState = state; }

void useCameraPreset(int preset) { camera.cameraState = camera.cameraPresets[preset]; }

void setCameraPreset(int preset, const CameraState& state) { camera.cameraPresets[preset] = state; }

void mirrorCameraEye() { camera.cameraState.eyeX = -camera.cameraState.eyeX; }

void computeCameraBasis() {
    const CameraState& c = camera.cameraState;
    CameraBasis& b = camera.cameraBasis;
    const double dx = c.targetX - c.eyeX;
    const double dy = c.targetY - c.eyeY;
    const double dz = c.targetZ - c.eyeZ;
    const double yaw = std::atan2(dx, dy);  // dx first: yaw is measured from the y axis
    b.cosYaw = std::cos(yaw);
    b.sinYaw = std::sin(yaw);
    // Pitch is measured from the +z axis: 0 looks along it and pi/2 looks horizontally.
    const double pitch = std::atan2(std::sqrt(dx * dx + dy * dy), dz);
    b.cosPitch = std::cos(pitch);
    b.sinPitch = std::sin(pitch);
    // The angle of the world's y axis after yaw and pitch keeps the horizon level.
    const double rollAngle = std::atan2(-100.0 * b.sinYaw, 100.0 * b.cosYaw * b.cosPitch) + c.roll;
    b.cosRoll = std::cos(rollAngle);
    b.sinRoll = std::sin(rollAngle);
}

Vec3d cameraTransform(double x, double y, double z) {
    const CameraBasis& b = camera.cameraBasis;
    const double x1 = b.cosYaw * x - b.sinYaw * y;
    const double y1 = b.sinYaw * x + b.cosYaw * y;
    const double y2 = b.cosPitch * y1 - b.sinPitch * z;
    const double z2 = b.sinPitch * y1 + b.cosPitch * z;
    const double x3 = b.cosRoll * x1 - b.sinRoll * y2;
    const double y3 = b.sinRoll * x1 + b.cosRoll * y2;
    // Depth along the line of sight comes out as the second component. For example, with the eye
    // at the origin, the target at (0, 0, 10) and roll 0, the target maps to (0, 10, 0).
    return {x3, z2, y3};
}
