#include "sequence_fixture.h"

#include <algorithm>
#include <cstring>

using DirectorTest = SequenceTest;

TEST_F(DirectorTest, ShowStartTakesCopiesAndClearsRunState) {
    object(3, 4).posX = 77;
    modifiers(3, 4).count = 2;
    modifiers(3, 4).entries[1].param2 = -5;
    object(5, 6).sizeY = -12;
    scene.materials[9].Diffuse.g = 0.25f;
    scene.displaceAmount[9] = 41;
    addEvent(60000, {command(CMD_SLD_OBJ, 1000, 3, 4, 5, 6)});
    director.eventDone[7] = 1;
    slides.cameraSlide.active = 1;
    cameraCapture.active = 1;
    slides.materialSlides[3].active = 1;
    slides.objectSlideCount = 4;
    slides.objectSlides[2].active = 1;
    os::advanceVirtualClock(1234);
    showStart();

    const SlotCopies& dest = copiesOf(3, 4);
    EXPECT_EQ(dest.objectStart.posX, 77);
    EXPECT_EQ(dest.objectInitial.posX, 77);
    EXPECT_EQ(std::memcmp(&dest.modifierStart, &modifiers(3, 4), sizeof(ModifierList)), 0);
    EXPECT_EQ(std::memcmp(&dest.modifierInitial, &modifiers(3, 4), sizeof(ModifierList)), 0);
    EXPECT_EQ(copiesOf(5, 6).objectInitial.sizeY, -12);
    EXPECT_EQ(copies.materialStart[9].Diffuse.g, 0.25f);
    EXPECT_EQ(copies.materialInitial[9].Diffuse.g, 0.25f);
    EXPECT_EQ(copies.displaceStart[9], 41);
    EXPECT_EQ(director.eventDone[7], 0);
    EXPECT_EQ(slides.cameraSlide.active, 0);
    EXPECT_EQ(cameraCapture.active, 0);
    EXPECT_EQ(slides.materialSlides[3].active, 0);
    EXPECT_EQ(slides.objectSlideCount, 0);
    EXPECT_EQ(slides.objectSlides[2].active, 0);
    EXPECT_EQ(director.directorEnabled, 1);
    EXPECT_EQ(director.animStartTick, 1234);
    EXPECT_EQ(director.showStartTick, 1234.0);
}

// Of the object slots, only those the timeline's object slides name are copied, each once, and a
// later start drops the slots the show before it named.
TEST_F(DirectorTest, ShowStartCopiesOnlyTheSlotsObjectSlidesName) {
    TimelineEvent& e = addEvent(1000, {command(CMD_SLD_OBJ, 100, 1, 2, 3, 4), command(CMD_SET_NORM, 0, 5, 6, 1),
                                       command(CMD_SLD_OBJ, 100, 3, 4, 1, 2), command(CMD_SLD_OBJ, 100, 7, 8, 7, 8)});
    e.commandCount = 3;  // the last is never carried out
    showStart();
    EXPECT_EQ(copies.slotCount, 2);
    EXPECT_NE(copies.slotOf[objectIndex(1, 2)], 0);
    EXPECT_NE(copies.slotOf[objectIndex(3, 4)], 0);
    EXPECT_EQ(copies.slotOf[objectIndex(5, 6)], 0);
    EXPECT_EQ(copies.slotOf[objectIndex(7, 8)], 0);

    object(1, 2).posX = 5;
    e.commands[0] = command(CMD_SLD_OBJ, 100, 9, 9, 9, 9);
    e.commands[2] = command(CMD_SET_SCN, 0, 1);
    showStart();
    EXPECT_EQ(copies.slotCount, 1);
    EXPECT_EQ(copies.slotOf[objectIndex(1, 2)], 0);
    EXPECT_EQ(copies.slotOf[objectIndex(3, 4)], 0);
    EXPECT_EQ(copiesOf(9, 9).objectStart.posX, 0);
    // What the first start copied is gone: the bytes past the slots in use are zero again.
    const auto* rest = reinterpret_cast<const uint8_t*>(&copies) + startCopiesBytes();
    EXPECT_TRUE(std::all_of(rest, rest + 2 * sizeof(SlotCopies), [](uint8_t b) { return b == 0; }));
}

TEST_F(DirectorTest, ClockIsTheTickCountSinceShowStart) {
    start();
    frameAt(0);
    EXPECT_EQ(director.showTime, 0.0);
    frameAt(154001);
    EXPECT_EQ(director.showTime, 154001.0);
}

TEST_F(DirectorTest, EventAtZeroRunsOnTheFirstFrame) {
    addEvent(0, {command(CMD_SET_SCN, 0, 9)});
    start();
    selectScene(2);
    frameAt(0);
    EXPECT_EQ(scene.currentScene, 9);
    EXPECT_EQ(director.eventDone[0], 1);
}

TEST_F(DirectorTest, DueEventsRunInTableOrderWhateverTheirTimes) {
    // A later table entry with an earlier time runs after the earlier entry in the same frame.
    addEvent(300, {command(CMD_SET_SCN, 0, 4), command(CMD_SET_SCN, 0, 5)});
    addEvent(300, {command(CMD_SET_SCN, 0, 6)});
    addEvent(100, {command(CMD_SET_SCN, 0, 7)});
    addEvent(500, {command(CMD_SET_SCN, 0, 8)});
    start();
    frameAt(50);
    EXPECT_EQ(scene.currentScene, 0);
    frameAt(400);
    EXPECT_EQ(scene.currentScene, 7);
    EXPECT_EQ(director.eventDone[0] + director.eventDone[1] + director.eventDone[2], 3);
    EXPECT_EQ(director.eventDone[3], 0);
}

TEST_F(DirectorTest, EventsRunOnce) {
    addEvent(10, {command(CMD_SET_SCN, 0, 4)});
    start();
    frameAt(20);
    selectScene(11);
    frameAt(30);
    EXPECT_EQ(scene.currentScene, 11);
}

TEST_F(DirectorTest, CommandsPastTheCountAreIgnored) {
    TimelineEvent& e = addEvent(0, {command(CMD_SET_SCN, 0, 4), command(CMD_SET_SCN, 0, 5)});
    e.commandCount = 1;
    addEvent(0, {command(CMD_SET_SCN, 0, 9)}).commandCount = 0;
    start();
    frameAt(0);
    EXPECT_EQ(scene.currentScene, 4);  // only the first command of the first event
    EXPECT_EQ(director.eventDone[1], 1);   // an empty event is still marked done
}

TEST_F(DirectorTest, LateEventStartsItsAnimationAtTheScheduledTime) {
    camera.cameraPresets[1] = presetWithEye(0, 0, 0);
    camera.cameraPresets[2] = presetWithEye(1000, 0, 0);
    addEvent(1000, {command(CMD_SLD_CAM, 1000, 1, 2)});
    start();
    frameAt(900);
    frameAt(1500);  // a long frame: the slide is already half way on its first update
    EXPECT_EQ(director.eventTime, 1000.0);
    EXPECT_DOUBLE_EQ(camera.cameraState.eyeX, 500.0);
}

TEST_F(DirectorTest, UpdatesRunInOrderCaptureSlideSpline) {
    // A spline started while a slide runs leaves both running; the spline writes last, so eye,
    // target and scale are the spline's and roll is the slide's.
    camera.cameraPresets[1] = presetWithEye(0, 0, 0);
    camera.cameraPresets[2] = presetWithEye(1000, 0, 0);
    for (int p = 10; p < 16; ++p) camera.cameraPresets[p] = presetWithEye(0, 100.0 * p, 0);
    addEvent(0, {command(CMD_SLD_CAM, 1000, 1, 2), command(CMD_GET_SPL_CAM, 0, 10, 15, 3),
                 command(CMD_SPLINE_CAM, 1000, 3, 0, 0)});
    start();
    frameAt(500);
    EXPECT_EQ(slides.cameraSlide.active, 1);
    EXPECT_EQ(paths.cameraSpline.active, 1);
    EXPECT_EQ(camera.cameraState.eyeX, 0.0);
    EXPECT_GT(camera.cameraState.eyeY, 1000.0);
    EXPECT_DOUBLE_EQ(camera.cameraState.roll, 0.5);
}
