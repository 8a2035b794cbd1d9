#include "sequence_fixture.h"

using CaptureTest = SequenceTest;

TEST_F(CaptureTest, EyeAndTargetRideOnTheirObjectsMovedByTheirModifiers) {
    ObjectRecord& eye = object(1, 2);
    eye.posX = 100;
    eye.posY = 200;
    eye.posZ = 300;
    ModifierList& moves = modifiers(1, 2);
    moves.count = 1;
    moves.entries[0] = {64, 128, -64, 0, 0, 34};  // Move by (1, 2, -1) world units
    ObjectRecord& target = object(4, 5);
    target.posX = -64;
    target.posZ = 64;
    camera.cameraState = presetWithEye(9, 9, 9);
    addEvent(0, {command(CMD_CAM_CAP, 0, 1, 2, 4, 5)});
    start();
    selectScene(7);
    frameAt(0);
    const CameraState& c = camera.cameraState;
    EXPECT_EQ(c.eyeX, 164.0);
    EXPECT_EQ(c.eyeY, 328.0);
    EXPECT_EQ(c.eyeZ, 236.0);
    EXPECT_EQ(c.targetX, -64.0);
    EXPECT_EQ(c.targetY, 0.0);
    EXPECT_EQ(c.targetZ, 64.0);
    EXPECT_EQ(c.roll, 9 / 1000.0);  // roll and scale are not the capture's
    EXPECT_EQ(scene.currentScene, 7);
    EXPECT_EQ(scene.objectCursor[1], 2);  // the cursors stay on the captured objects
    EXPECT_EQ(scene.objectCursor[4], 5);

    eye.posX = 0;  // the capture has no end: it follows its objects every frame
    frameAt(5000);
    EXPECT_EQ(c.eyeX, 64.0);
    runCommand(command(CMD_SET_CAM, 0, 3));
    EXPECT_EQ(cameraCapture.active, 0);
}
