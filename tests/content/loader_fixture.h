/*
 * A fixture that resets the global scene, camera, device and timeline tables to how device
 * creation leaves them. It sets the live camera and every preset below VIEW_SAVE_PRESET to
 * INITIAL_CAMERA and points the global showTables at an empty built show. Tests then replace
 * tables and run single load steps; object and modifiers reach a scene slot through objectIndex.
 */
#pragma once
#include <gtest/gtest.h>

#include "content/show_tables.h"
#include "scene/camera.h"
#include "render/device.h"
#include "content/content_loader.h"
#include "scene/scene_tables.h"
#include "sequence/timeline.h"
#include "show_builder.h"

// The live tables as device creation leaves them, before the loader runs.
class LoaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetSceneTables();
        resetCamera();
        resetDeviceState();
        resetTimeline();
        camera.cameraState = INITIAL_CAMERA;
        writeDefaultObject();
        for (int p = 0; p < VIEW_SAVE_PRESET; ++p) camera.cameraPresets[p] = INITIAL_CAMERA;
        showTables = makeShow({});
    }
    // Resetting the global tables keeps one test's show from reaching the next.
    void TearDown() override { showTables = ShowTables{}; }

    static const ObjectRecord& object(int s, int i) { return scene.objects[objectIndex(s, i)]; }
    static const ModifierList& modifiers(int s, int i) { return scene.modifiers[objectIndex(s, i)]; }
};
