/*
 * Checks the camera, material and object slides that timeline commands start. Each test fills
 * presets or scene tables, writes events with command(), calls start() and then frameAt() at
 * chosen show times, and reads the live state beside the start copies and the slide records.
 * Progress is the time since the slide's event over its duration: 900 ms into a 1000 ms slide is
 * 0.9.
 */
#include "sequence_fixture.h"

#include <cstring>

using SlidesTest = SequenceTest;

TEST_F(SlidesTest, CameraSlideBlendsAndStopsShortOfItsTarget) {
    camera.cameraPresets[1] = presetWithEye(0, 0, 0);
    camera.cameraPresets[2] = presetWithEye(1000, -400, 80);
    addEvent(1000, {command(CMD_SLD_CAM, 1000, 1, 2)});
    start();
    frameAt(1000);
    EXPECT_EQ(camera.cameraState.eyeX, 0.0);
    frameAt(1900);
    const CameraState& c = camera.cameraState;
    // At 1900 ms the slide has run 900 of its 1000 ms; 0.9f widened to double is not exactly 0.9,
    // so the expectations use the float's value and EXPECT_EQ can match exactly.
    const double t = 0.9f;  // progress is held as a float
    EXPECT_EQ(c.eyeX, 1000.0 * t);
    EXPECT_EQ(c.eyeY, -400.0 * t);
    EXPECT_EQ(c.targetX, -1000.0 * t);
    EXPECT_EQ(c.roll, 1.0 * t);
    EXPECT_LT(c.eyeX, 1000.0);
    const CameraState last = c;
    frameAt(2100);  // past the end: no final snap
    EXPECT_EQ(slides.cameraSlide.active, 0);
    EXPECT_EQ(c.eyeX, last.eyeX);
    EXPECT_EQ(c.scale, last.scale);
}

// A zero duration ends the slide on its first frame without blending or snapping: the eye stays at
// the 5 written before start, though the target preset's is 1000.
TEST_F(SlidesTest, CameraSlideOfNoLengthLeavesTheCamera) {
    camera.cameraPresets[2] = presetWithEye(1000, 0, 0);
    camera.cameraState = presetWithEye(5, 5, 5);
    addEvent(0, {command(CMD_SLD_CAM, 0, 1, 2)});
    start();
    frameAt(0);
    EXPECT_EQ(camera.cameraState.eyeX, 5.0);
    EXPECT_EQ(slides.cameraSlide.active, 0);
}

// A large target makes the rounding of progress visible: 1000 of 3000 ms gives t as the float
// nearest a third, and 3000000 times that float is not 1000000, so a progress held in double would
// not match.
TEST_F(SlidesTest, SlideProgressIsHeldInSinglePrecision) {
    camera.cameraPresets[2] = presetWithEye(3000000, 0, 0);
    addEvent(0, {command(CMD_SLD_CAM, 3000, 1, 2)});
    start();
    frameAt(1000);
    const float t = static_cast<float>(1000.0 / 3000.0);
    const float rest = 1.0f - t;
    EXPECT_EQ(camera.cameraState.eyeX, 0.0 * rest + 3000000.0 * t);
    EXPECT_NE(camera.cameraState.eyeX, 1000000.0);
}

class MaterialSlideTest : public SequenceTest {
protected:
    void SetUp() override {
        SequenceTest::SetUp();
        MaterialRecord& a = scene.materials[4];
        a.Diffuse = {0.0f, 1.0f, 0.5f, 0.25f};
        a.Ambient = {1.0f, 1.0f, 1.0f, 1.0f};
        a.Specular = {0.0f, 0.0f, 0.0f, 0.0f};
        a.Emissive = {0.0f, 0.0f, 0.0f, 0.0f};
        a.Power = 10.0f;
        MaterialRecord& b = scene.materials[9];
        b.Diffuse = {1.0f, 1.0f, 0.5f, 0.75f};
        b.Ambient = {0.0f, 1.0f, 0.0f, 0.5f};
        b.Specular = {2.0f, 2.0f, 2.0f, 2.0f};
        b.Emissive = {0.5f, 0.5f, 0.5f, 0.5f};
        b.Power = 30.0f;
        scene.displaceAmount[4] = 0;
        scene.displaceAmount[9] = 101;
    }
};

// At 500 ms progress is 0.5: Diffuse r 0 to 1 gives 0.5, Ambient r 1 to 0 gives 0.5, Specular b 0
// to 2 gives 1 and Power 10 to 30 gives 20, while Emissive r is expected to stay 0 although the
// target's is 0.5.
TEST_F(MaterialSlideTest, BlendsColoursPowerAndDisplacementThenTakesTheWholeTarget) {
    addEvent(0, {command(CMD_SLD_MAT, 1000, 4, 9, 0)});
    start();
    frameAt(500);
    const MaterialRecord& m = scene.materials[4];
    EXPECT_FLOAT_EQ(m.Diffuse.r, 0.5f);
    EXPECT_FLOAT_EQ(m.Diffuse.a, 0.25f);  // alphas wait for the end
    EXPECT_FLOAT_EQ(m.Ambient.r, 0.5f);
    EXPECT_FLOAT_EQ(m.Specular.b, 1.0f);
    EXPECT_FLOAT_EQ(m.Emissive.r, 0.0f);
    EXPECT_FLOAT_EQ(m.Power, 20.0f);
    EXPECT_EQ(scene.displaceAmount[4], 50);  // 50.5 toward zero
    frameAt(990);
    const int lastDisplace = scene.displaceAmount[4];
    // After the end the whole target record is expected byte for byte, alphas and emissive
    // included, in the live material and in its start copy, so a later slide begins from the
    // target.
    frameAt(1001);
    EXPECT_EQ(slides.materialSlides[4].active, 0);
    EXPECT_EQ(std::memcmp(&m, &scene.materials[9], sizeof m), 0);
    EXPECT_EQ(std::memcmp(&copies.materialStart[4], &scene.materials[9], sizeof m), 0);
    EXPECT_EQ(scene.displaceAmount[4], lastDisplace);  // not set at the end
    EXPECT_EQ(lastDisplace, 99);
}

// The second event starts from the value the 500 ms frame left, before this frame blends; at 1100
// ms it is halfway, 0.5 + 0.5 × (1 − 0.5) = 0.75.
TEST_F(MaterialSlideTest, SecondSlideHandsOverWhereTheFirstStands) {
    addEvent(0, {command(CMD_SLD_MAT, 1000, 4, 9, 0)});
    addEvent(600, {command(CMD_SLD_MAT, 1000, 4, 9, 0)});
    start();
    frameAt(500);
    EXPECT_FLOAT_EQ(scene.materials[4].Diffuse.r, 0.5f);
    frameAt(600);  // the second slide starts from 0.5 (the live value) at 600
    EXPECT_FLOAT_EQ(copies.materialStart[4].Diffuse.r, 0.5f);
    frameAt(1100);
    EXPECT_FLOAT_EQ(scene.materials[4].Diffuse.r, 0.75f);
}

// Operand 3 set to 1 starts from the material as it was at show start, r 0, so halfway at 1100 ms
// gives 0 + 0.5 × 1 = 0.5 rather than 0.75.
TEST_F(MaterialSlideTest, RestartFlagStartsFromTheShowStartMaterial) {
    addEvent(0, {command(CMD_SLD_MAT, 1000, 4, 9, 0)});
    addEvent(600, {command(CMD_SLD_MAT, 1000, 4, 9, 1)});
    start();
    frameAt(500);
    frameAt(600);
    EXPECT_FLOAT_EQ(copies.materialStart[4].Diffuse.r, 0.0f);
    frameAt(1100);
    EXPECT_FLOAT_EQ(scene.materials[4].Diffuse.r, 0.5f);
}

TEST_F(MaterialSlideTest, SlideOfNoLengthSnapsToTheTarget) {
    addEvent(0, {command(CMD_SLD_MAT, 0, 4, 9, 0)});
    start();
    frameAt(0);
    EXPECT_EQ(std::memcmp(&scene.materials[4], &scene.materials[9], sizeof(MaterialRecord)), 0);
    EXPECT_EQ(scene.displaceAmount[4], 0);
}

class ObjectSlideTest : public SequenceTest {
protected:
    void SetUp() override {
        SequenceTest::SetUp();
        ObjectRecord& d = object(2, 1);
        d.posX = 0;
        d.posY = 50;
        d.sizeX = 100;
        d.shape = 4;
        ObjectRecord& s = object(3, 7);
        s.posX = 1000;
        s.posY = 50;
        s.sizeX = -100;
        s.shape = 9;
        ModifierList& dm = modifiers(2, 1);
        dm.count = 1;
        dm.entries[0] = {0, 10, 0, 0, 0, 5};
        ModifierList& sm = modifiers(3, 7);
        sm.count = 2;
        sm.entries[0] = {100, 10, -100, 0, 0, 6};
        sm.entries[1] = {200, 200, 200, 200, 200, 7};
    }
};

// At 250 ms progress is 0.25: posX 0 to 1000 gives 250, sizeX 100 to -100 gives 50 and shape keeps
// the destination's 4. The modifier list takes the source's count and entry kind at once, while
// parameters blend: param0 0 to 100 gives 25, param2 0 to -100 gives -25.
TEST_F(ObjectSlideTest, BlendsOnlyTheFieldsThatDiffer) {
    addEvent(0, {command(CMD_SLD_OBJ, 1000, 2, 1, 3, 7, 0)});
    start();
    object(2, 1).posY = 999;  // something else moves it: start and target agree, so the slide leaves it
    frameAt(250);
    const ObjectRecord& d = object(2, 1);
    EXPECT_EQ(d.posX, 250);
    EXPECT_EQ(d.posY, 999);
    EXPECT_EQ(d.sizeX, 50);
    EXPECT_EQ(d.shape, 4);
    const ModifierList& m = modifiers(2, 1);
    EXPECT_EQ(m.count, 2);
    EXPECT_EQ(m.entries[0].kind, 6);
    EXPECT_EQ(m.entries[0].param0, 25);
    EXPECT_EQ(m.entries[0].param1, 10);
    EXPECT_EQ(m.entries[0].param2, -25);
    EXPECT_EQ(m.entries[1].param0, 50);  // from the start copy's zero entry
}

TEST_F(ObjectSlideTest, FinishCopiesPositionSizeAndModifiersOfTheSource) {
    addEvent(0, {command(CMD_SLD_OBJ, 1000, 2, 1, 3, 7, 0)});
    start();
    frameAt(500);
    frameAt(1200);
    const ObjectRecord& d = object(2, 1);
    EXPECT_EQ(d.posX, 1000);
    EXPECT_EQ(d.sizeX, -100);
    EXPECT_EQ(d.shape, 4);
    EXPECT_EQ(copiesOf(2, 1).objectStart.posX, 1000);
    EXPECT_EQ(modifiers(2, 1).entries[1].param4, 200);
    EXPECT_EQ(copiesOf(2, 1).modifierStart.entries[1].kind, 7);
    EXPECT_EQ(copiesOf(2, 1).modifierStart.count, 1);  // counts are not copied
    frameAt(1300);
    EXPECT_EQ(slides.objectSlideCount, 0);  // compacted away
}

TEST_F(ObjectSlideTest, SecondSlideOntoARunningDestinationFinishesTheFirst) {
    object(4, 0).posX = -1000;
    object(4, 0).sizeX = -100;
    addEvent(0, {command(CMD_SLD_OBJ, 1000, 2, 1, 3, 7, 0)});
    addEvent(500, {command(CMD_SLD_OBJ, 1000, 2, 1, 4, 0, 0)});
    start();
    frameAt(400);
    EXPECT_EQ(object(2, 1).posX, 400);
    // The second event finishes the first slide on the spot, so the destination jumps to the old
    // source's 1000 and blends from there; at 1000 ms, halfway, 1000 toward -1000 gives 0.
    frameAt(500);
    EXPECT_EQ(copiesOf(2, 1).objectStart.posX, 1000);  // jumped to the old source
    EXPECT_EQ(object(2, 1).posX, 1000);
    frameAt(1000);
    EXPECT_EQ(object(2, 1).posX, 0);
    EXPECT_EQ(object(2, 1).sizeX, -100);  // equal start and target: untouched
    EXPECT_EQ(slides.objectSlideCount, 1);
}

TEST_F(ObjectSlideTest, RestartFlagSlidesFromTheShowStartObject) {
    addEvent(0, {command(CMD_SLD_OBJ, 1000, 2, 1, 3, 7, 0)});
    addEvent(500, {command(CMD_SLD_OBJ, 1000, 2, 1, 3, 7, 1)});
    start();
    frameAt(500);
    EXPECT_EQ(copiesOf(2, 1).objectStart.posX, 0);
    EXPECT_EQ(copiesOf(2, 1).modifierStart.entries[0].param0, 0);
    frameAt(1000);
    EXPECT_EQ(object(2, 1).posX, 500);
}

// Slides to objects 0 and 2 of scene 6 last 100 ms, those to 1 and 3 last 1000 ms; at 300 ms the
// slide to object 3 is 0.3 of the way from 0 to 100, giving 30.
TEST_F(ObjectSlideTest, CompactionKeepsRunningSlidesInOrder) {
    object(5, 0).posX = 100;
    object(5, 1).posX = 100;
    object(5, 2).posX = 100;
    addEvent(0, {command(CMD_SLD_OBJ, 100, 6, 0, 5, 0, 0), command(CMD_SLD_OBJ, 1000, 6, 1, 5, 1, 0),
                 command(CMD_SLD_OBJ, 100, 6, 2, 5, 2, 0), command(CMD_SLD_OBJ, 1000, 6, 3, 5, 2, 0)});
    start();
    frameAt(50);
    EXPECT_EQ(slides.objectSlideCount, 4);
    frameAt(200);  // two end here; removed at the next update
    EXPECT_EQ(slides.objectSlideCount, 4);
    frameAt(300);
    ASSERT_EQ(slides.objectSlideCount, 2);
    EXPECT_EQ(slides.objectSlides[0].destObject, 1);
    EXPECT_EQ(slides.objectSlides[1].destObject, 3);
    EXPECT_EQ(object(6, 3).posX, 30);
}

// Slides are started directly, with the director's event time set to 0, filling every slot with
// objects 0 to MAX_OBJECT_SLIDES - 1 of scene 7; one more, to scene 8, is dropped rather than
// replacing any.
TEST_F(ObjectSlideTest, FullListStartsNothingRatherThanLosingRunningSlides) {
    start();
    director.eventTime = 0;
    for (int i = 0; i < MAX_OBJECT_SLIDES; ++i) startObjectSlide(7, static_cast<uint8_t>(i), 3, 7, 0, 1000);
    EXPECT_EQ(slides.objectSlideCount, MAX_OBJECT_SLIDES);
    startObjectSlide(8, 0, 3, 7, 0, 1000);
    EXPECT_EQ(slides.objectSlideCount, MAX_OBJECT_SLIDES);
    EXPECT_EQ(slides.objectSlides[MAX_OBJECT_SLIDES - 1].destObject, MAX_OBJECT_SLIDES - 1);
    // Restarting one of them frees its slot first, so that start goes through.
    startObjectSlide(7, 3, 3, 7, 0, 1000);
    EXPECT_EQ(slides.objectSlideCount, MAX_OBJECT_SLIDES);
    // The restarted slide's old record goes and the rest close up, so the new one takes the last
    // slot.
    EXPECT_EQ(slides.objectSlides[MAX_OBJECT_SLIDES - 1].destObject, 3);
}
