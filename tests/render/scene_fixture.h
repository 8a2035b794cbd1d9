// Small scenes written straight into the tables, drawn on the offscreen device.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "app/shell.h"
#include "mesh/mesh_builder.h"
#include "platform/gfx.h"
#include "platform/image_write.h"
#include "platform/os.h"
#include "scene/camera.h"
#include "render/device.h"
#include "render/frame.h"
#include "render/inspect_view.h"
#include "render/objects.h"
#include "scene/scene_tables.h"
#include "scene/texture_slots.h"
#include "sequence/director.h"
#include "app/engine_reset.h"

// Fixture that boots the offscreen device at W by H with the GL backend, empties scene 0 and
// selects scene 1; tests fill the scene tables through add and material, draw, then read pixels
// back with at or write the frame with save.
class SceneTest : public ::testing::Test {
protected:
    static constexpr int W = 160, H = 120;

    // Order matters: the engine is reset first, then the display settings are set, and only then
    // is the device opened with them; a failed open stops the test and prints the backend's last
    // error.
    void SetUp() override {
        resetEngine(gfx::Backend::GL);
        useDisplaySettings(DisplaySettings{W, H, 1});
        ASSERT_TRUE(initDevice(0, shell.displaySettings)) << gfx::lastError();
        scene.objectCount[0] = 0;
        selectScene(1);
    }
    void TearDown() override { releaseDevice(); }

    // Appends to the scene's list by bumping its object count, so a record's index is its order of
    // adding; the record is cleared first, then given a cube of the given size, 16 by 16 segments,
    // texture repeat 1 and the white texture slot.
    static ObjectRecord& add(uint8_t sceneIndex, uint8_t shape, int16_t size = 64) {
        const uint8_t i = scene.objectCount[sceneIndex]++;
        ObjectRecord& o = scene.objects[objectIndex(sceneIndex, i)];
        o = ObjectRecord{};
        o.shape = shape;
        o.sizeX = o.sizeY = o.sizeZ = size;
        o.segU = o.segV = 16;
        o.texRepU = o.texRepV = 1;
        o.texIdx = WHITE_SLOT;
        return o;
    }
    // Only diffuse, ambient and specular are written; ambient alpha and all of specular are zero,
    // so by default a material gives pure diffuse light.
    static void material(uint8_t index, float r, float g, float b, float ambient = 0.0f) {
        MaterialRecord& m = scene.materials[index];
        m.Diffuse = {r, g, b, 1};
        m.Ambient = {ambient, ambient, ambient, 0};
        m.Specular = {0, 0, 0, 0};
    }
    // A texture of two colours in checks of `cell` pixels.
    static void checkerTexture(uint8_t slot, int side, int cell, uint32_t a, uint32_t b) {
        createTextureSlot(slot, static_cast<uint16_t>(side), 0);
        const gfx::Texture t = textureSlots[slot].texture;
        const gfx::LockedRect r = gfx::lockTexture(t, gfx::LOCK_DISCARD);
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x) {
                // The parity of the cell column plus cell row picks the colour: with cell 4, pixel
                // (0,0) gets b and pixel (5,0) lies in cell (1,0) and gets a.
                const uint32_t c = ((x / cell + y / cell) & 1) ? a : b;
                // Rows are stepped by the locked pitch, which may be wider than side times 4.
                std::memcpy(r.bits + y * r.pitch + x * 4, &c, 4);
            }
        gfx::unlockTexture(t);
    }
    struct Pixel {
        int r, g, b;
    };
    static Pixel at(int x, int y) {
        const gfx::LockedRect r = gfx::lockBackBuffer();
        const uint8_t* p = r.bits + y * r.pitch + x * 4;
        // The back buffer holds blue, green, red in that order, so the bytes are read reversed.
        return {p[2], p[1], p[0]};
    }
    // Writes the frame for a look; tests that draw a picture a person should check call it.
    static void save(const std::string& name) {
        const gfx::LockedRect r = gfx::lockBackBuffer();
        std::string rgba(static_cast<size_t>(W * H * 4), '\0');
        // Swaps blue and red into RGBA order and sets every alpha to 255.
        for (int i = 0; i < W * H; ++i) {
            rgba[static_cast<size_t>(i * 4 + 0)] = static_cast<char>(r.bits[i * 4 + 2]);
            rgba[static_cast<size_t>(i * 4 + 1)] = static_cast<char>(r.bits[i * 4 + 1]);
            rgba[static_cast<size_t>(i * 4 + 2)] = static_cast<char>(r.bits[i * 4 + 0]);
            rgba[static_cast<size_t>(i * 4 + 3)] = static_cast<char>(255);
        }
        writePngRgba(name + ".png", reinterpret_cast<const uint8_t*>(rgba.data()), W, H);
    }
};
