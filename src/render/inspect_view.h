// What the authoring mode changes in how a frame is drawn, without touching the show's state: a
// camera of its own in place of the show's (every view draws with it), wireframe, surfaces coloured
// by their normals, and one object outlined. All off, a frame is drawn exactly as the show draws it.
#pragma once
#include <cstdint>

#include "scene/camera.h"

struct InspectView {
    bool useCamera = false;
    CameraState camera{};
    bool wireframe = false;
    bool normalColours = false;  // lighting and textures off, each vertex coloured by its normal
    int highlightScene = -1;     // the object outlined over the picture, -1 for none
    int highlightObject = -1;
};
extern InspectView inspectView;

void resetInspectView();
// With `use`, every view draws with `state` in place of its own camera.
void setInspectCamera(bool use, const CameraState& state);
// Outlines object `object` of scene `sceneIndex`; -1 for none.
void highlightInspectObject(int sceneIndex, int object);
void setInspectWireframe(bool on);
void setInspectNormalColours(bool on);
// Called by the frame for each view: the camera it should draw with in place of its own.
void applyInspectCamera();
// Called after the current scene's objects are drawn: outlines the highlighted object when it is in it.
void drawInspectHighlight();
// Called by object drawing after the mesh is built and its states set: the normal-colour view.
void applyNormalColours();
// And after it is drawn: the states the view changed back as the object set them.
void endNormalColours();

// The object drawn at a point of the picture, x and y from -1 (left, bottom) to 1 (right, top), as the
// last frame drew it (its views, cameras and meshes); scene and object -1 where nothing is.
struct PickedObject {
    int scene = -1;
    int object = -1;
};
PickedObject pickObject(double x, double y);
