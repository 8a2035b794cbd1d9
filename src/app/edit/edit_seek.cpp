/*
 * Brings the show back to a grid time by replaying from a kept start: keepShowStart copies the
 * scene tables and camera state, and seekDirector copies them back, restarts the director on a
 * virtual clock at the same start tick and runs directorUpdate once per grid frame up to the
 * target. keepShowStart must have run before any seekDirector.
 */
#include "app/edit/edit_seek.h"

#include <cstring>
#include <memory>

#include "app/edit/edit_clock.h"
#include "platform/os.h"
#include "scene/camera.h"
#include "scene/scene_tables.h"
#include "sequence/director.h"

namespace {

struct StartState {
    SceneState tables;
    CameraState cameraState;
};
std::unique_ptr<StartState> start;

}  // namespace

void keepShowStart() {
    if (!start) start = std::make_unique<StartState>();
    std::memcpy(&start->tables, &scene, sizeof scene);
    start->cameraState = camera.cameraState;
}

void seekDirector(double ms) {
    std::memcpy(&scene, &start->tables, sizeof scene);
    camera.cameraState = start->cameraState;
    const double startTick = director.showStartTick;
    resetDirector();
    os::setVirtualClock(true, static_cast<uint32_t>(startTick));
    showStart();
    director.directorEnabled = 1;
    scene.currentScene = 2;
    // The frame whose grid time equals ms is included.
    for (int64_t frame = 0; gridFrameMs(frame) <= ms; ++frame) {
        os::advanceVirtualClock(static_cast<uint32_t>(startTick + gridFrameMs(frame)));
        directorUpdate();
    }
}
