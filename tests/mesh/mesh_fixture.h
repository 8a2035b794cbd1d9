// A small scene for mesh builds: scene 0 with a few objects, an unrotated camera at the origin (the
// device coordinates are then the evaluation space with y and z exchanged) and a null device for
// height textures.
#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "mesh/mesh_builder.h"
#include "platform/gfx.h"
#include "scene/camera.h"
#include "render/device.h"
#include "render/frame.h"
#include "scene/scene_tables.h"
#include "scene/texture_slots.h"

struct Point3 {
    double x, y, z;
};

class MeshTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetSceneTables();
        resetMeshBuilder();
        resetCamera();
        resetFrameState();
        camera.cameraState = INITIAL_CAMERA;
        camera.cameraBasis = {1, 0, 1, 0, 1, 0};  // no rotation
        selectScene(0);
        scene.objectCount[0] = 4;
        selectObject(0);
    }
    void TearDown() override {
        if (gfx::deviceExists()) gfx::releaseDevice();
        for (TextureSlot& s : textureSlots) s.texture = 0;
    }

    // Object `index` of scene 0 with a shape, sizes and grid; texture repeats 1.
    static ObjectRecord& object(int index, uint8_t shape, int16_t sx, int16_t sy, int16_t sz, uint8_t segU, uint8_t segV) {
        ObjectRecord& o = scene.objects[objectIndex(0, index)];
        o = ObjectRecord{};
        o.shape = shape;
        o.sizeX = sx;
        o.sizeY = sy;
        o.sizeZ = sz;
        o.segU = segU;
        o.segV = segV;
        o.texRepU = o.texRepV = 1;
        return o;
    }
    static ModifierList& modifiers(int index) { return scene.modifiers[objectIndex(0, index)]; }
    static void addModifier(int index, uint8_t kind, int16_t p0, int16_t p1, int16_t p2, int16_t p3, int16_t p4) {
        ModifierList& l = modifiers(index);
        l.entries[l.count++] = Modifier{p0, p1, p2, p3, p4, kind};
    }

    static const GridPoint& grid(int i, int j) { return meshGrid[i * (static_cast<int>(meshEval.colCount) + 1) + j]; }
    // The shape's point in stored units, undoing the builder's /64 and the axis exchange (valid with
    // the unrotated camera, target 0 and the object at the origin).
    static Point3 shapePoint(int i, int j) {
        const GridPoint& g = grid(i, j);
        return {g.x * 64, g.z * 64, g.y * 64};
    }

    // A null device with one 32x32 height texture in slot 7, every texel's blue byte from `blue`,
    // used by material 3.
    static void heightTexture(uint8_t (*blue)(int row, int col), int side = 32) {
        gfx::DeviceDesc desc;
        desc.backend = gfx::Backend::Null;
        ASSERT_TRUE(gfx::createDevice(desc));
        const gfx::Texture t = gfx::createTexture(side, false);
        const gfx::LockedRect r = gfx::lockTexture(t, gfx::LOCK_DISCARD);
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x) {
                uint8_t* px = r.bits + y * r.pitch + 4 * x;
                px[0] = blue(y, x);
                px[1] = 11;
                px[2] = 22;
                px[3] = 255;
            }
        gfx::unlockTexture(t);
        textureSlots[7].texture = t;
        scene.displaceTexture[3] = 7;
    }
};

template <class P>
::testing::AssertionResult pointNear(const P& p, double x, double y, double z, double tol) {
    if (std::fabs(p.x - x) <= tol && std::fabs(p.y - y) <= tol && std::fabs(p.z - z) <= tol)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << p.x << ", " << p.y << ", " << p.z << ") is not within " << tol
                                         << " of (" << x << ", " << y << ", " << z << ")";
}
#define EXPECT_POINT_NEAR(p, x, y, z, tol) EXPECT_TRUE(pointNear((p), (x), (y), (z), (tol)))
