// showc probe mesh|state: the show's state without drawing. `state` lives in probe_state.cpp; this
// file dispatches and answers `mesh`: run the director to a show time, then build one object's mesh
// as that frame would and print it as JSON.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <nlohmann/json.hpp>
#include <string>

#include "app/shell.h"
#include "app/offscreen.h"
#include "commands.h"
#include "app/number_option.h"
#include "content/show_loader.h"
#include "mesh/mesh_builder.h"
#include "mesh/modifiers.h"
#include "platform/os.h"
#include "scene/camera.h"
#include "render/device.h"
#include "render/frame.h"
#include "content/content_loader.h"
#include "scene/scene_tables.h"
#include "sequence/director.h"

using nlohmann::json;

namespace {

constexpr const char* MESH_USAGE =
    "usage: showc probe mesh DIR --scene S --object I [--time SEC] [--fps N] [--summary]";
// Where buildMesh leaves the vertices: the device coordinates the fixed view matrix turns into view space.
constexpr const char* MESH_SPACE =
    "device coordinates: origin at the camera's target, x to the right of the screen, y along the line of "
    "sight away from the eye (the eye at y = -4), z down the screen; view units (world units x camera scale)";

struct MeshOptions {
    std::string dir;
    int sceneIndex = -1;
    int object = -1;
    double seconds = 0;
    int fps = 60;
    bool summary = false;  // counts and ranges instead of every vertex
};

int usageError(const std::string& message) {
    std::fprintf(stderr, "showc probe mesh: %s\n%s\n", message.c_str(), MESH_USAGE);
    return 2;
}

constexpr NumberRange SCENE_RANGE{0, SCENE_COUNT - 1, true, ""};
constexpr NumberRange OBJECT_RANGE{0, MAX_OBJECTS - 1, true, ""};

bool parseOptions(int argc, char** argv, MeshOptions& o, std::string& error) {
    for (int i = 1; i < argc; ++i) {  // argv[0] is "mesh"
        const std::string arg = argv[i];
        const bool numeric = arg == "--scene" || arg == "--object" || arg == "--fps" || arg == "--time";
        if (numeric && i + 1 >= argc) return error = arg + " needs a value", false;
        const char* value = numeric ? argv[++i] : nullptr;
        if (arg == "--scene") {
            if (!parseNumber("--scene", value, SCENE_RANGE, o.sceneIndex, error)) return false;
        } else if (arg == "--object") {
            if (!parseNumber("--object", value, OBJECT_RANGE, o.object, error)) return false;
        } else if (arg == "--fps") {
            if (!parseNumber("--fps", value, FRAME_RATE_RANGE, o.fps, error)) return false;
        } else if (arg == "--time") {
            if (!parseNumber("--time", value, SHOW_TIME_RANGE, o.seconds, error)) return false;
        } else if (arg == "--summary") {
            o.summary = true;
        } else if (arg.rfind("--", 0) != 0 && o.dir.empty()) {
            o.dir = arg;
        } else {
            return error = "unexpected argument '" + arg + "'", false;
        }
    }
    if (o.dir.empty()) return error = "no show directory given", false;
    if (o.sceneIndex < 0) return error = "no --scene given", false;
    if (o.object < 0) return error = "no --object given", false;
    return true;
}

// The camera the frame draws `sceneIndex` with: that of the first view of the current scene that
// names it (preset 255 being the camera itself), or the current camera when the current scene has no
// views. A scene no view draws is built with the current camera.
CameraState viewCamera(int sceneIndex) {
    for (int slot = 0; slot < MAX_OBJECTS; ++slot) {
        const ObjectRecord& o = scene.objects[objectIndex(scene.currentScene, slot)];
        if (o.shape != SHAPE_VIEW || o.posX < 0 || o.posX >= SCENE_COUNT || o.posX != sceneIndex) continue;
        if (o.posY < 0 || o.posY >= CAMERA_PRESET_COUNT || o.posY == VIEW_SAVE_PRESET) return camera.cameraState;
        return camera.cameraPresets[o.posY];
    }
    return camera.cameraState;
}

json meshJson() {
    json vertices = json::array();
    const int count = 3 * primitiveCount;
    for (int k = 0; k < count; ++k) {
        const MeshVertex& v = meshVertices[k];
        vertices.push_back(json::array({v.x, v.y, v.z, v.nx, v.ny, v.nz, v.u, v.v}));
    }
    return {{"space", MESH_SPACE}, {"primitiveCount", primitiveCount}, {"vertices", vertices}};
}

// Per component: the smallest and largest of `value(vertex)[0..2]`, and of its length.
template <typename Value>
json rangeJson(Value value) {
    const int count = 3 * primitiveCount;
    if (count == 0) return nullptr;
    float low[4] = {}, high[4] = {};  // set from the first vertex
    for (int k = 0; k < count; ++k) {
        const std::array<float, 3> c = value(meshVertices[k]);
        const float v[4] = {c[0], c[1], c[2], std::sqrt(c[0] * c[0] + c[1] * c[1] + c[2] * c[2])};
        for (int i = 0; i < 4; ++i) {
            low[i] = k ? std::min(low[i], v[i]) : v[i];
            high[i] = k ? std::max(high[i], v[i]) : v[i];
        }
    }
    return {{"min", {low[0], low[1], low[2]}}, {"max", {high[0], high[1], high[2]}}, {"length", {low[3], high[3]}}};
}

json meshSummaryJson() {
    return {{"space", MESH_SPACE},
            {"primitiveCount", primitiveCount},
            {"vertexCount", 3 * primitiveCount},
            {"bounds", rangeJson([](const MeshVertex& v) { return std::array<float, 3>{v.x, v.y, v.z}; })},
            {"normals", rangeJson([](const MeshVertex& v) { return std::array<float, 3>{v.nx, v.ny, v.nz}; })}};
}

int probeMesh(int argc, char** argv) {
    MeshOptions options;
    std::string error;
    if (!parseOptions(argc, argv, options, error)) return usageError(error);
    if (!loadShowDirectory(options.dir, showTables, error)) {
        std::fprintf(stderr, "showc: %s\n", error.c_str());
        return 2;
    }
    // The recording device: a mesh needs no pixels.
    if (!startOffscreen(800, 600, gfx::Backend::Null, error)) {
        std::fprintf(stderr, "showc: %s\n", error.c_str());
        return 1;
    }
    runDirectorToFrame(frameAtSeconds(options.seconds, options.fps), options.fps);
    if (options.object >= scene.objectCount[options.sceneIndex]) {
        releaseDevice();
        return usageError("scene " + std::to_string(options.sceneIndex) + " has " +
                          std::to_string(scene.objectCount[options.sceneIndex]) + " objects");
    }
    setModifierPhase(static_cast<double>(os::tickCount()), director.animStartTick);
    const CameraState saved = camera.cameraState;
    setCamera(viewCamera(options.sceneIndex));
    computeCameraBasis();
    selectScene(static_cast<uint8_t>(options.sceneIndex));
    selectObject(static_cast<uint8_t>(options.object));
    buildMesh();
    setCamera(saved);
    const json answer = options.summary ? meshSummaryJson() : meshJson();
    releaseDevice();
    std::cout << answer.dump(options.summary ? 2 : -1) << '\n';
    return 0;
}

}  // namespace

int commandProbe(int argc, char** argv) {
    if (argc >= 2 && !std::strcmp(argv[1], "mesh")) return probeMesh(argc - 1, argv + 1);
    if (argc >= 2 && !std::strcmp(argv[1], "state")) return probeState(argc - 1, argv + 1);
    std::fprintf(stderr, "showc probe: mesh or state expected\n%s\n"
                         "       showc probe state DIR --times T1,T2,... [--fps N]\n", MESH_USAGE);
    return 2;
}
