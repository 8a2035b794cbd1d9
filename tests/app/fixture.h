// Puts the shell, the device and the tables back as they are at process start, headless.
#pragma once
#include <gtest/gtest.h>

#include "app/shell.h"
#include "platform/gfx.h"
#include "platform/os.h"
#include "scene/camera.h"
#include "render/device.h"
#include "render/frame.h"
#include "scene/scene_tables.h"
#include "sequence/director.h"
#include "app/engine_reset.h"

class ShellTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetEngine(gfx::Backend::Null);
        os::setVirtualClock(false, 0);
    }
    void TearDown() override {
        releaseDevice();
        os::setDisplayModesForTesting(nullptr, 0);
        os::shutdown();
    }
};
