// How the authoring mode looks at the show: a free camera that leaves the show's camera alone and can
// hand its pose back as a preset line, wireframe and normal views, the 4:3 safe frame, the selected
// object, and the keys of the mode.
#pragma once
#include <string>

#include "scene/camera.h"

struct EditView {
    bool freeCamera = false;
    CameraState freeCameraState{};  // the free camera's pose, kept while it is off
    bool safeFrame = true;
    int selectedScene = -1;
    int selectedObject = -1;
};
extern EditView editView;

// Around the frame's drawing: puts the free camera, the view modes and the highlight in place, and
// takes them away again so the show's state is untouched.
void beginEditView();
void endEditView();
// The picture's mouse when the panels do not take it: drag to turn the free camera, wheel to come
// nearer, a click to select the object under the pointer.
void handlePictureMouse();
// Space: play or pause; left and right: a frame back or forward; up and down: a bar; Home: the start;
// F: free camera; W, A, S, D, Q, E: move it; G: wireframe; N: normals.
void editShortcut(int key);
// Starts the free camera at the show's camera.
void takeFreeCamera();
// "preset NAME target=... eye=... roll=... scale=..." for the free camera's pose.
std::string freeCameraPresetLine();
