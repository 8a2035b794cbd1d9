/*
 * Authoring aids laid over the show's drawing: a camera override, surfaces coloured by their
 * normals, an outlined object, and picking the object under a point of the picture. The setters
 * only write the global inspectView; the frame and object drawing call applyInspectCamera,
 * applyNormalColours with endNormalColours, and drawInspectHighlight at fixed points, and these
 * read it. Both colour views share one saved set of device states, so each save must be restored
 * before the next one. pickObject replays the last frame's views and meshes on the CPU, then puts
 * back the scene, the object cursor and the camera.
 */
#include "render/inspect_view.h"

#include <cmath>

#include "mesh/mesh_builder.h"
#include "render/device.h"
#include "render/frame.h"
#include "platform/gfx.h"
#include "scene/scene_tables.h"
#include "scene/shape_traits.h"
#include "scene/texture_slots.h"

InspectView inspectView;

namespace {

constexpr uint32_t HIGHLIGHT_COLOUR = 0xFFFFD020u;  // ARGB

// Maps a normal component from -1..1 to a rounded byte: -1 gives 0, 0 gives 128 (127.5 + 0.5) and
// 1 gives 255.
uint32_t channel(float n) { return static_cast<uint32_t>((n * 0.5f + 0.5f) * 255.0f + 0.5f) & 0xFF; }

// What the inspect drawing changes, put back afterwards: objects set only what they need and rely on
// the rest being as the objects before them left it.
struct SavedStates {
    uint32_t lighting, fill, cull, z, blend;
    uint32_t colourOp0, colourArg0, colourOp1;
    gfx::Texture texture0;
};
// A single slot, not a stack: a second saveStates before restoreStates loses the first saved set.
SavedStates savedStates;

void saveStates() {
    savedStates = {gfx::renderState(gfx::RS_LIGHTING),
             gfx::renderState(gfx::RS_FILLMODE),
             gfx::renderState(gfx::RS_CULLMODE),
             gfx::renderState(gfx::RS_ZENABLE),
             gfx::renderState(gfx::RS_ALPHABLENDENABLE),
             gfx::textureStageState(0, gfx::TSS_COLOROP),
             gfx::textureStageState(0, gfx::TSS_COLORARG1),
             gfx::textureStageState(1, gfx::TSS_COLOROP),
             gfx::texture(0)};
}

void restoreStates() {
    gfx::setRenderState(gfx::RS_LIGHTING, savedStates.lighting);
    gfx::setRenderState(gfx::RS_FILLMODE, savedStates.fill);
    gfx::setRenderState(gfx::RS_CULLMODE, savedStates.cull);
    gfx::setRenderState(gfx::RS_ZENABLE, savedStates.z);
    gfx::setRenderState(gfx::RS_ALPHABLENDENABLE, savedStates.blend);
    gfx::setTextureStageState(0, gfx::TSS_COLOROP, savedStates.colourOp0);
    gfx::setTextureStageState(0, gfx::TSS_COLORARG1, savedStates.colourArg0);
    gfx::setTextureStageState(1, gfx::TSS_COLOROP, savedStates.colourOp1);
    gfx::setTexture(0, savedStates.texture0);
}

// Vertex colours only: no lighting, stage 0 passes the vertex colour, the later stages are off.
void vertexColourStates() {
    saveStates();
    gfx::setRenderState(gfx::RS_LIGHTING, 0);
    gfx::setTexture(0, textureSlots[WHITE_SLOT].texture);
    gfx::setTextureStageState(0, gfx::TSS_COLOROP, gfx::TOP_SELECTARG1);
    gfx::setTextureStageState(0, gfx::TSS_COLORARG1, gfx::TA_DIFFUSE);
    gfx::setTextureStageState(1, gfx::TSS_COLOROP, gfx::TOP_DISABLE);
}

// Device coordinates to the picture through the device's own view and projection matrices (row
// vectors); depth is the distance along the line of sight.
struct Projected {
    double x, y, depth;
};
// Multiplies the row vector (x, y, z, 1) by the view matrix and then the projection matrix, each
// stored row-major as 16 values, and divides by w. Depth is the view-space z, taken before
// projection.
Projected project(const MeshVertex& v) {
    const double p[4] = {v.x, v.y, v.z, 1.0};
    double view[4] = {}, clip[4] = {};
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) view[c] += p[r] * VIEW_MATRIX[r * 4 + c];
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) clip[c] += view[r] * PROJECTION_MATRIX[r * 4 + c];
    return {clip[0] / clip[3], clip[1] / clip[3], view[2]};
}

// Twice the signed area of the triangle a, b, (x, y). Its sign tells which side of the line from a
// to b the point lies on, and it is zero on the line.
double edge(const Projected& a, const Projected& b, double x, double y) {
    return (b.x - a.x) * (y - a.y) - (b.y - a.y) * (x - a.x);
}

// The depth at which the current mesh covers (x, y), or infinity.
double meshDepthAt(double x, double y) {
    double nearest = INFINITY;
    for (int t = 0; t < primitiveCount; ++t) {
        const Projected a = project(meshVertices[3 * t]), b = project(meshVertices[3 * t + 1]),
                        c = project(meshVertices[3 * t + 2]);
        if (a.depth <= 0.5 || b.depth <= 0.5 || c.depth <= 0.5) continue;  // behind the near plane
        const double e0 = edge(a, b, x, y), e1 = edge(b, c, x, y), e2 = edge(c, a, x, y);
        // A point is inside when no two edge values have opposite signs. Either winding counts,
        // since culling is not applied, and a point on an edge counts as a hit.
        if ((e0 < 0 || e1 < 0 || e2 < 0) && (e0 > 0 || e1 > 0 || e2 > 0)) continue;
        // The triangle's depth is the mean of its corners' depths, not the depth interpolated at
        // (x, y).
        nearest = std::fmin(nearest, (a.depth + b.depth + c.depth) / 3);
    }
    return nearest;
}

}  // namespace

PickedObject pickObject(double x, double y) {
    PickedObject picked;
    const uint8_t remembered = scene.currentScene;
    const CameraState saved = camera.cameraState;
    // With no views the frame draws the current scene once with the current camera, so one pass is
    // made with those.
    const int views = frame.viewCount == 0 ? 1 : frame.viewCount;
    // Later views draw over earlier ones: the last view with a hit wins.
    for (int i = 0; i < views; ++i) {
        selectScene(frame.viewCount == 0 ? remembered : static_cast<uint8_t>(frame.viewList[i].scene & 0xFF));
        if (frame.viewCount != 0) useCameraPreset(frame.viewList[i].preset);
        // The inspect camera overrides the preset, as it does in the frame. The basis must be
        // recomputed before buildMesh and project use it.
        applyInspectCamera();
        computeCameraBasis();
        const uint8_t cursor = currentObjectIndex();
        // Reset for each view: within a view the nearest object wins, and across views any hit
        // replaces the earlier view's pick.
        double nearest = INFINITY;
        for (int k = 0; k < scene.objectCount[scene.currentScene]; ++k) {
            selectObject(static_cast<uint8_t>(k));
            const ObjectRecord& o = currentObject();
            if (shapeTraits(o.shape).kind != ShapeKind::Mesh || o.normMode == NORM_HIDDEN) continue;
            // Overwrites the shared meshVertices buffer and primitiveCount with this object's
            // mesh.
            buildMesh();
            const double depth = meshDepthAt(x, y);
            if (depth < nearest) {
                nearest = depth;
                picked = {scene.currentScene, k};
            }
        }
        selectObject(cursor);
        // The camera goes back after each view, so every view starts from the same camera before
        // its preset is applied.
        setCamera(saved);
    }
    selectScene(remembered);
    // The basis still belongs to the last view's camera; recomputing it matches it to the restored
    // camera.
    computeCameraBasis();
    return picked;
}

void resetInspectView() { inspectView = InspectView{}; }

void setInspectCamera(bool use, const CameraState& state) {
    inspectView.useCamera = use;
    inspectView.camera = state;
}

void highlightInspectObject(int sceneIndex, int object) {
    inspectView.highlightScene = sceneIndex;
    inspectView.highlightObject = object;
}

void setInspectWireframe(bool on) { inspectView.wireframe = on; }

void setInspectNormalColours(bool on) { inspectView.normalColours = on; }

void applyInspectCamera() {
    if (inspectView.useCamera) setCamera(inspectView.camera);
}

void applyNormalColours() {
    if (!inspectView.normalColours) return;
    const int count = 3 * primitiveCount;
    for (int k = 0; k < count; ++k) {
        MeshVertex& v = meshVertices[k];
        v.diffuse = 0xFF000000u | channel(v.nx) << 16 | channel(v.ny) << 8 | channel(v.nz);
    }
    // Runs after setupLayers and setMaterialOf, so these states override the object's texture and
    // lighting. For example, a normal of (0, 0, 1) gives 0xFF8080FF.
    vertexColourStates();
}

void endNormalColours() {
    if (inspectView.normalColours) restoreStates();
}

void drawInspectHighlight() {
    // Nothing is drawn unless the highlighted object belongs to the scene being drawn and lies
    // within its object count.
    if (inspectView.highlightScene != scene.currentScene || inspectView.highlightObject < 0 ||
        inspectView.highlightObject >= scene.objectCount[scene.currentScene])
        return;
    const uint8_t saved = currentObjectIndex();
    selectObject(static_cast<uint8_t>(inspectView.highlightObject));
    // Only mesh shapes are outlined. The mesh is built again here because the buffer holds
    // whatever was built last.
    if (shapeTraits(currentObject().shape).kind == ShapeKind::Mesh) {
        buildMesh();
        const int count = 3 * primitiveCount;
        for (int k = 0; k < count; ++k) meshVertices[k].diffuse = HIGHLIGHT_COLOUR;
        vertexColourStates();
        // Wireframe with no culling and no depth test: every edge, front or back, shows over
        // whatever the scene drew.
        gfx::setRenderState(gfx::RS_FILLMODE, gfx::FILL_WIREFRAME);
        gfx::setRenderState(gfx::RS_CULLMODE, gfx::CULL_NONE);
        gfx::setRenderState(gfx::RS_ZENABLE, gfx::ZB_FALSE);
        gfx::setRenderState(gfx::RS_ALPHABLENDENABLE, 0);
        gfx::drawPrimitiveUp(gfx::PT_TRIANGLELIST, static_cast<uint32_t>(primitiveCount), meshVertices,
                             sizeof(MeshVertex));
        restoreStates();
    }
    selectObject(saved);
}
