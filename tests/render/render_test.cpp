#include <cmath>

#include <vector>

#include "content/show_tables.h"
#include "render/key_curve.h"
#include "scene/texture_slots.h"
#include "texgen/opcode_table.h"
#include "texgen/texture_programs.h"
#include "texgen/texture_stage.h"
#include "scene_fixture.h"

namespace {

TEST_F(SceneTest, ALitTexturedTorusAndABlendedBillboard) {
    checkerTexture(1, 64, 8, 0xFFFFFFFF, 0xFF4060FF);
    material(1, 1, 1, 1, 0.1f);
    material(2, 1, 0.9f, 0.6f);
    material(3, 0, 0, 0, 0.5f);
    camera.cameraState.eyeY = -300;
    camera.cameraState.eyeZ = 200;
    ObjectRecord& light = add(1, SHAPE_DIR_LIGHT);
    light.matIdx = 2;
    light.posX = 64;
    light.posY = -128;
    light.posZ = 128;
    ObjectRecord& torus = add(1, SHAPE_TORUS, 96);
    torus.sizeZ = 40;
    torus.segU = torus.segV = 24;
    torus.matIdx = 1;
    torus.texIdx = 1;
    torus.texRepU = 4;
    ObjectRecord& glow = add(1, SHAPE_BILLBOARD, 24);
    glow.blend = 1;
    glow.matIdx = 3;
    glow.posX = 140;
    glow.normMode = 1;  // no normal and no culling: a glow lit by the ambient level only
    glow.segU = glow.segV = 1;
    renderFrame();
    save("render_torus");
    // The corners keep the clear colour; the centre line shows something lit.
    const Pixel corner = at(2, 2);
    EXPECT_EQ(corner.r, 120);
    EXPECT_EQ(corner.g, 120);
    int lit = 0;
    for (int x = 0; x < W; ++x) {
        const Pixel p = at(x, H / 2);
        lit += (p.r != 120 || p.g != 120 || p.b != 120);
    }
    EXPECT_GT(lit, W / 4);
}

TEST_F(SceneTest, AScreenRectangleIgnoresTheCamera) {
    material(1, 0, 0, 0, 1.0f);  // ambient only: white under the global ambient
    ObjectRecord& rect = add(1, SHAPE_SCREEN_RECT, 64);
    rect.matIdx = 1;
    rect.segU = rect.segV = 1;
    renderFrame();
    const Pixel before = at(W / 2, H / 2);
    camera.cameraState.eyeX = 500;
    camera.cameraState.targetY = 900;
    renderFrame();
    const Pixel after = at(W / 2, H / 2);
    EXPECT_EQ(before.r, after.r);
    EXPECT_EQ(before.g, after.g);
    EXPECT_NE(before.r, 120);
}

TEST_F(SceneTest, FogFromAFogObjectClampsEachChannel) {
    // A full-red ambient gives red fog, not a carry into the alpha byte.
    EXPECT_EQ(fogColour(1.0f, 0.0f, 0.0f), 0x00FF0000u);
    EXPECT_EQ(fogColour(0.5f, 0.25f, 0.0f), 0x00804000u);
    EXPECT_EQ(fogColour(4.0f, 4.0f, 4.0f), 0x00FFFFFFu);
    material(1, 0, 0, 0, 1.0f);
    scene.materials[1].Ambient = {1.0f, 0.0f, 0.0f, 0};
    ObjectRecord& fog = add(1, SHAPE_FOG);
    fog.matIdx = 1;
    fog.sizeX = 1;  // start and end far in front of everything: full fog
    fog.sizeY = 2;
    material(2, 1, 1, 1, 0.0f);
    ObjectRecord& ball = add(1, SHAPE_ELLIPSOID, 64);
    ball.matIdx = 2;
    renderFrame();
    const Pixel p = at(W / 2, H / 2);
    EXPECT_EQ(p.r, 255);
    EXPECT_EQ(p.g, 0);
    EXPECT_EQ(p.b, 0);
    EXPECT_EQ(gfx::renderState(gfx::RS_FOGCOLOR), 0x00FF0000u);
}

TEST_F(SceneTest, ViewObjectsDrawTheirScenesInOrderWithTheSaveSlot) {
    ObjectRecord& v1 = add(1, SHAPE_VIEW);
    v1.posX = 3;
    v1.posY = 255;
    ObjectRecord& v2 = add(1, SHAPE_VIEW);
    v2.posX = 64;  // out of range: no view
    ObjectRecord& v3 = add(1, SHAPE_VIEW);
    v3.posX = 4;
    v3.posY = 300;  // keeps the preset of its list position from earlier frames (0)
    material(1, 0, 0, 0, 1);
    ObjectRecord& a = add(3, SHAPE_SCREEN_RECT, 64);
    a.matIdx = 1;
    a.segU = a.segV = 1;
    ObjectRecord& mirror = add(4, SHAPE_MIRROR_EYE);
    (void)mirror;
    camera.cameraState.eyeX = 7;
    renderFrame();
    EXPECT_EQ(frame.viewCount, 2);
    EXPECT_EQ(frame.viewList[0].scene, 3);
    EXPECT_EQ(frame.viewList[0].preset, 255);
    EXPECT_EQ(frame.viewList[1].scene, 4);
    EXPECT_EQ(frame.viewList[1].preset, 0);
    EXPECT_EQ(scene.currentScene, 1);                // restored after the views
    EXPECT_EQ(camera.cameraState.eyeX, 7);           // the mirror did not outlive its view
    EXPECT_EQ(camera.cameraPresets[255].eyeX, 7);    // the camera saved before the last view
}

TEST_F(SceneTest, TheCaptureSamplesTheFrameBottomRowFirst) {
    material(1, 0, 0, 0, 1);
    // Light the top half only: a screen rectangle above the centre line.
    ObjectRecord& top = add(1, SHAPE_SCREEN_RECT, 64);
    top.matIdx = 1;
    top.segU = top.segV = 1;
    top.sizeX = 400;
    top.sizeZ = 400;
    top.posY = 0;
    renderFrame();
    save("render_capture_source");
    frame.captureActive = 1;
    frame.captureSlot = 5;
    textureSlots[5].captureSide = 32;
    renderFrame();
    frame.captureActive = 0;
    const uint32_t* image = reinterpret_cast<const uint32_t*>(texMemory.captureImage);
    // Row 0 of the capture is the bottom of the screen.
    const Pixel bottom = at(W / 2, H - 1), topPixel = at(W / 2, 0);
    EXPECT_EQ((image[0 * 32 + 16] >> 16) & 255, static_cast<uint32_t>(bottom.r));
    EXPECT_EQ((image[31 * 32 + 16] >> 16) & 255, static_cast<uint32_t>(topPixel.r));
}

TEST_F(SceneTest, AFrameGrabCopiesThePictureSoFarIntoARenderTarget) {
    createTextureSlot(9, 64, 1);
    material(1, 0, 0, 0, 1);
    ObjectRecord& rect = add(1, SHAPE_SCREEN_RECT, 64);
    rect.matIdx = 1;
    rect.segU = rect.segV = 1;
    ObjectRecord& grab = add(1, SHAPE_GRAB_FRAME);
    grab.texIdx = 9;
    renderFrame();
    const gfx::LockedRect r = gfx::lockTexture(textureSlots[9].texture, gfx::LOCK_READONLY);
    const Pixel centre = at(W / 2, H / 2);
    EXPECT_EQ(r.bits[32 * r.pitch + 32 * 4 + 2], centre.r);
    EXPECT_EQ(r.bits[2], 120);  // top-left corner: the clear colour
    gfx::unlockTexture(textureSlots[9].texture);
}

TEST_F(SceneTest, KeyCurvePointCountsAndDepthStates) {
    const struct {
        int entries;
        int points;
    } cases[] = {{3, 0}, {4, 12}, {5, 23}, {64, 11 * 61 + 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.entries) + " entries");
        scene.objectCount[1] = 0;
        ObjectRecord& curve = add(1, SHAPE_KEY_CURVE);
        ModifierList& list = scene.modifiers[objectIndex(1, 0)];
        list.count = static_cast<uint8_t>(c.entries);
        for (int i = 0; i < c.entries; ++i)
            list.entries[i] = Modifier{static_cast<int16_t>(i * 16 - 200), static_cast<int16_t>(i * 4),
                                       static_cast<int16_t>(std::sin(i) * 64), 0, 0, 0};
        (void)curve;
        gfx::setRenderState(gfx::RS_ZENABLE, gfx::ZB_TRUE);
        selectObject(0);
        const int before = keyCurvePointCount();
        drawKeyCurve();
        if (c.points == 0) {
            EXPECT_EQ(keyCurvePointCount(), before);
            EXPECT_EQ(gfx::renderState(gfx::RS_ZENABLE), gfx::ZB_TRUE);
        } else {
            EXPECT_EQ(keyCurvePointCount(), c.points) << c.entries;
            EXPECT_EQ(gfx::renderState(gfx::RS_ZENABLE), gfx::ZB_FALSE);
            EXPECT_EQ(gfx::renderState(gfx::RS_ZWRITEENABLE), 0u);
        }
    }
}

}  // namespace

namespace {

// A texture program of one RndScn instruction at side 64, as textures.bin stores it.
std::vector<uint8_t> sceneCaptureProgram(uint8_t sceneIndex) {
    const uint8_t program[] = {2, 0, 2, TEX_OP_RNDSCN, sceneIndex, 0};
    return makeTextureTable(program, sizeof program, 1);
}

TEST_F(SceneTest, ASceneCaptureFillsItsTextureAtTheProgramsSideBottomRowFirst) {
    material(1, 0, 0, 0, 1);  // white under the global ambient
    ObjectRecord& top = add(5, SHAPE_SCREEN_RECT, 400);
    top.matIdx = 1;
    top.segU = top.segV = 1;
    top.sizeY = 96;  // three units high, moved up by one and a half: the top half of the screen
    top.posY = -96;
    showTables.textures = sceneCaptureProgram(5);
    buildTextures(showTables.textures.data(), showTables.textures.size());
    EXPECT_EQ(scene.currentScene, 1);           // restored
    EXPECT_EQ(frame.captureActive, 0);
    const gfx::Texture t = textureSlots[0].texture;
    ASSERT_EQ(gfx::textureSide(t), 64);
    const gfx::LockedRect r = gfx::lockTexture(t, gfx::LOCK_READONLY);
    // Row 0 holds the bottom of the screen (the clear colour), the last row the top (white).
    for (int x = 0; x < 64; x += 9) {
        EXPECT_EQ(r.bits[x * 4 + 2], 120) << x;
        EXPECT_EQ(r.bits[63 * r.pitch + x * 4 + 2], 255) << x;
    }
    gfx::unlockTexture(t);
}

}  // namespace

// Picking an object in the picture agrees with what the frame drew there: two spheres of their own
// colours, one in front of the other, sampled over the picture.
TEST_F(SceneTest, PickingFindsTheObjectDrawnAtThePoint) {
    material(1, 0, 0, 0, 1);
    scene.materials[1].Ambient = {1, 0, 0, 0};
    material(2, 0, 0, 0, 1);
    scene.materials[2].Ambient = {0, 1, 0, 0};
    ObjectRecord& back = add(1, SHAPE_ELLIPSOID, 64);
    back.matIdx = 1;
    back.posX = 48;
    back.posY = 40;  // off both axes, so a mirrored picking is caught
    ObjectRecord& front = add(1, SHAPE_ELLIPSOID, 40);
    front.matIdx = 2;
    front.posX = 10;
    front.posY = 10;
    front.posZ = 120;  // nearer the eye, partly over the back one
    renderFrame();
    save("render_picking");
    int checked = 0, wrong = 0;
    for (int y = 2; y < H; y += 4)
        for (int x = 2; x < W; x += 4) {
            const Pixel p = at(x, y);
            const int drawn = p.r > 150 && p.g < 60 ? 0 : p.g > 150 && p.r < 60 ? 1 : p.r == 120 && p.g == 120 ? -1 : -2;
            if (drawn == -2) continue;  // an edge pixel, blended
            const PickedObject picked = pickObject((x + 0.5) / W * 2 - 1, 1 - (y + 0.5) / H * 2);
            ++checked;
            wrong += picked.object != drawn || (drawn >= 0 && picked.scene != 1);
        }
    EXPECT_GT(checked, 800);
    EXPECT_LE(wrong, checked / 50) << "of " << checked;
}
