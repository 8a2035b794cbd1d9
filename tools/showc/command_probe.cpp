// showc probe mesh|state: the show's state without drawing. `state` lives in probe_state.cpp; this
// file dispatches and answers `mesh`: run the director to a show time, then build one object's mesh
// as that frame would and print it as JSON.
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

constexpr const char* MESH_USAGE = "usage: showc probe mesh DIR --scene S --object I [--time SEC] [--fps N]";
constexpr double ANIM_PHASE_RATE = 0.0030679618939757347;  // radians per tick, as the frame takes it

struct MeshOptions {
    std::string dir;
    int sceneIndex = -1;
    int object = -1;
    double seconds = 0;
    int fps = 60;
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
    return {{"primitiveCount", primitiveCount}, {"vertices", vertices}};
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
    modifierClock.animPhase = (static_cast<double>(os::tickCount()) * modifierClock.animSpeed * (1.0 / 256.0) - director.animStartTick) *
                      ANIM_PHASE_RATE;
    const CameraState saved = camera.cameraState;
    camera.cameraState = viewCamera(options.sceneIndex);
    computeCameraBasis();
    scene.currentScene = static_cast<uint8_t>(options.sceneIndex);
    selectObject(static_cast<uint8_t>(options.object));
    buildMesh();
    camera.cameraState = saved;
    const json answer = meshJson();
    releaseDevice();
    std::cout << answer.dump() << '\n';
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
