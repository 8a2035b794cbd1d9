// Puts every engine state back as it is at process start, for tests that drive the engine whole:
// the os layer headless on the virtual clock at 0, the working blocks allocated, the tables, the
// camera (at its initial value), the director, the frame and the device state empty.
#pragma once
#include "app/shell.h"
#include "mesh/mesh_builder.h"
#include "platform/gfx.h"
#include "platform/os.h"
#include "scene/camera.h"
#include "render/device.h"
#include "render/frame.h"
#include "render/objects.h"
#include "scene/scene_tables.h"
#include "sequence/director.h"
#include "texgen/texture_stage.h"

// The device is not created: tests choose its size and call initDevice themselves.
inline void resetEngine(gfx::Backend backend) {
    os::init(os::Video::Headless);
    os::setVirtualClock(true, 0);
    releaseDevice();
    resetSceneTables();
    resetMeshBuilder();
    resetTexgen();
    resetCamera();
    setCamera(INITIAL_CAMERA);
    resetDirector();
    resetFrameState();
    resetObjectDrawState();
    chooseDeviceBackend(backend, true);
    resetDeviceState();
    allocateWorkBlocks();
    resetShell();
}
