/*
 * Holds the authoring view's state and turns mouse and keys into free-camera moves, time shortcuts
 * and object picks. The free camera is a CameraState copied from the show's camera; orbit, dolly
 * and move change only that copy. beginEditView hands it, together with the selection to
 * highlight, to the inspect renderer, and endEditView turns the inspect camera off again. A left
 * click on the picture maps the pixel to -1..1 and picks an object there.
 */
#include "app/edit/edit_view.h"

#include <imgui.h>

#include <cmath>
#include <cstdio>

#include "app/edit/edit_clock.h"
#include "content/tempo.h"
#include "platform/gfx.h"
#include "platform/os.h"
#include "platform/overlay.h"
#include "render/inspect_view.h"
#include "scene/camera.h"

EditView editView;

namespace {

constexpr double TURN_PER_PIXEL = 0.005;  // radians
constexpr double STEP_FRACTION = 0.1;     // of the eye's distance from the target, per key press

struct Vec {
    double x, y, z;
};
// The vector from target to eye; its length is the viewing distance.
Vec eyeOffset(const CameraState& c) { return {c.eyeX - c.targetX, c.eyeY - c.targetY, c.eyeZ - c.targetZ}; }
double length(const Vec& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }

// Turns the eye about the target: yaw about the world's y axis (up is -y), pitch toward it.
void orbit(CameraState& c, double yaw, double pitch) {
    // Works in spherical coordinates about the target: azimuth from x and z, elevation from y over
    // the distance, which stays the same.
    const Vec d = eyeOffset(c);
    const double r = length(d);
    // With the eye on the target there is no direction to turn.
    if (r == 0) return;
    double azimuth = std::atan2(d.z, d.x) + yaw;
    // The ratio is clamped to -1..1 so rounding cannot take asin out of range.
    double elevation = std::asin(std::fmax(-1.0, std::fmin(1.0, d.y / r))) + pitch;
    // Elevation stops at ±1.55 rad, just short of straight above or below, where the azimuth would
    // be lost.
    elevation = std::fmax(-1.55, std::fmin(1.55, elevation));
    c.eyeX = c.targetX + r * std::cos(elevation) * std::cos(azimuth);
    c.eyeY = c.targetY + r * std::sin(elevation);
    c.eyeZ = c.targetZ + r * std::cos(elevation) * std::sin(azimuth);
}

// Scales the eye's offset: a factor of 0.9 brings the eye 10 % nearer, the target stays put.
void dolly(CameraState& c, double factor) {
    const Vec d = eyeOffset(c);
    c.eyeX = c.targetX + d.x * factor;
    c.eyeY = c.targetY + d.y * factor;
    c.eyeZ = c.targetZ + d.z * factor;
}

// Moves eye and target together: forward along the line of sight, sideways across it, up and down.
void move(CameraState& c, double forward, double side, double up) {
    const Vec d = eyeOffset(c);
    const double r = length(d);
    if (r == 0) return;
    // f points from eye to target; s is horizontal and across it, falling back to the x axis when
    // looking straight along y.
    const Vec f{-d.x / r, -d.y / r, -d.z / r};
    const double flat = std::sqrt(f.x * f.x + f.z * f.z);
    const Vec s = flat > 0 ? Vec{-f.z / flat, 0, f.x / flat} : Vec{1, 0, 0};
    // A tenth of the distance per press, so at distance 50 one press moves 5 units; eye and target
    // move together, keeping the distance.
    const double step = r * STEP_FRACTION;
    // Up is subtracted from y because up is -y.
    const Vec m{(f.x * forward + s.x * side) * step, (f.y * forward - up) * step, (f.z * forward + s.z * side) * step};
    c.eyeX += m.x, c.eyeY += m.y, c.eyeZ += m.z;
    c.targetX += m.x, c.targetY += m.y, c.targetZ += m.z;
}

void moveFreeCamera(int key) {
    CameraState& c = editView.freeCameraState;
    switch (key) {
        case 'w': move(c, 1, 0, 0); break;
        case 's': move(c, -1, 0, 0); break;
        case 'a': move(c, 0, -1, 0); break;
        case 'd': move(c, 0, 1, 0); break;
        case 'q': move(c, 0, 0, -1); break;
        case 'e': move(c, 0, 0, 1); break;
        default: break;
    }
}

// A point of the picture as -1..1 from the window's pixel position, or false outside the picture.
bool pictureCoordinates(float px, float py, double& x, double& y) {
    const gfx::PictureRect r = gfx::presentedPicture();
    if (r.width <= 0 || r.height <= 0) return false;
    // The picture's left edge maps to -1 and its right to 1; y is flipped so the top is 1. For a
    // 640-wide picture at x = 100, px = 420 gives x = 0.
    x = (px - static_cast<double>(r.x)) / static_cast<double>(r.width) * 2.0 - 1.0;
    y = 1.0 - (py - static_cast<double>(r.y)) / static_cast<double>(r.height) * 2.0;
    return x >= -1 && x <= 1 && y >= -1 && y <= 1;
}

}  // namespace

void takeFreeCamera() {
    editView.freeCameraState = camera.cameraState;
    editView.freeCamera = true;
}

void beginEditView() {
    setInspectCamera(editView.freeCamera, editView.freeCameraState);
    highlightInspectObject(editView.selectedScene, editView.selectedObject);
}

void endEditView() { setInspectCamera(false, editView.freeCameraState); }

void handlePictureMouse() {
    // While ImGui wants the mouse (over or dragging a panel), the picture neither turns nor picks.
    if (overlay::wantsMouse()) return;
    const ImGuiIO& io = ImGui::GetIO();
    if (editView.freeCamera) {
        // 100 px of right-button drag turns by 0.5 rad; one wheel notch forward dollies by 0.9,
        // one back by about 1.11.
        if (io.MouseDown[1]) orbit(editView.freeCameraState, io.MouseDelta.x * TURN_PER_PIXEL, io.MouseDelta.y * TURN_PER_PIXEL);
        if (io.MouseWheel != 0) dolly(editView.freeCameraState, std::pow(0.9, io.MouseWheel));
    }
    double x = 0, y = 0;
    // Picking works with or without the free camera; a click outside the picture keeps the current
    // selection.
    if (ImGui::IsMouseClicked(0) && pictureCoordinates(io.MousePos.x, io.MousePos.y, x, y)) {
        const PickedObject picked = pickObject(x, y);
        editView.selectedScene = picked.scene;
        editView.selectedObject = picked.object;
    }
}

void editShortcut(int key) {
    // Up and down jump a whole bar of beats.
    const double barMs = showTempo::beatMs * showTempo::beatsPerBar;
    switch (key) {
        case ' ': editClock.playing = !editClock.playing; break;
        case os::KEY_LEFT: stepEditClock(-1); break;
        case os::KEY_RIGHT: stepEditClock(1); break;
        case os::KEY_UP: seekEditClock(editClock.showMs + barMs); break;
        case os::KEY_DOWN: seekEditClock(editClock.showMs - barMs); break;
        case os::KEY_HOME: seekEditClock(0); break;
        case 'f':
            if (editView.freeCamera) editView.freeCamera = false;
            else takeFreeCamera();
            break;
        case 'g': setInspectWireframe(!inspectView.wireframe); break;
        case 'n': setInspectNormalColours(!inspectView.normalColours); break;
        default:
            // Any other key moves only the free camera, and only while it is on.
            if (editView.freeCamera) moveFreeCamera(key);
            break;
    }
}

std::string freeCameraPresetLine() {
    const CameraState& c = editView.freeCameraState;
    char line[256];
    // Positions are rounded to whole numbers with the "u" suffix; roll and scale keep four
    // decimals.
    std::snprintf(line, sizeof line, "preset free target=%ldu,%ldu,%ldu eye=%ldu,%ldu,%ldu roll=%.4frad scale=%.4f",
                  std::lround(c.targetX), std::lround(c.targetY), std::lround(c.targetZ), std::lround(c.eyeX),
                  std::lround(c.eyeY), std::lround(c.eyeZ), c.roll, c.scale);
    return line;
}
