// Puts the shell, the device and the tables back as they are at process start, headless.
#pragma once
#include <gtest/gtest.h>

#include "app/shell.h"
#include "platform/gfx.h"
#include "platform/os.h"
#include "render/camera.h"
#include "render/device.h"
#include "render/frame.h"
#include "scene/scene_tables.h"
#include "sequence/director.h"

class ShellTest : public ::testing::Test {
protected:
    void SetUp() override {
        os::init(os::Video::Headless);
        releaseDevice();
        resetSceneTables();
        device.backend = gfx::Backend::Null;
        device.offscreen = true;
        resetDeviceState();
        resetCamera();
        camera.cameraState = INITIAL_CAMERA;
        resetDirector();
        resetFrameState();
        allocateWorkBlocks();
        shell.displaySettings = DisplaySettings{};
        shell.mainWindow = 0;
        shell.settingsDialog = 0;
        shell.framesEnabled = 0;
        shell.skipDialog = false;
        shell.soundtrackStream = 0;
    }
    void TearDown() override {
        releaseDevice();
        os::setDisplayModesForTesting(nullptr, 0);
        os::shutdown();
    }
};
