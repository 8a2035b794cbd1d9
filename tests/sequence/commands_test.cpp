/*
 * Tests of single timeline commands: which of the three camera animations (slide, capture, spline)
 * each camera command leaves running, that SetNorm writes the live object table, that unknown
 * codes do nothing, the name table and the stored event byte layout. Commands reach the code
 * either as timeline events run by start() and frameAt, or directly through runCommand.
 */
#include "sequence_fixture.h"

using CommandsTest = SequenceTest;

TEST_F(CommandsTest, SetCamCopiesThePresetAndStopsEveryCameraAnimation) {
    camera.cameraPresets[7] = presetWithEye(10, 20, 30);
    // Although SetCam gets a 5000 ms duration here, the copy is expected to be complete on the
    // very first frame.
    addEvent(0, {command(CMD_SET_CAM, 5000, 7)});  // the duration means nothing to SetCam
    start();
    slides.cameraSlide.active = 1;
    cameraCapture.active = 1;
    paths.cameraSpline.active = 1;
    paths.cameraSpline.limit = 0;
    frameAt(0);
    const CameraState& c = camera.cameraState;
    const CameraState& p = camera.cameraPresets[7];
    EXPECT_EQ(c.eyeX, p.eyeX);
    EXPECT_EQ(c.targetY, p.targetY);
    EXPECT_EQ(c.roll, p.roll);
    EXPECT_EQ(c.scale, p.scale);
    EXPECT_EQ(slides.cameraSlide.active + cameraCapture.active + paths.cameraSpline.active, 0);
}

// Each case turns all three animations on and runs one command: SldCam keeps only the slide,
// CamCap keeps only the capture, SplineCam stops none of them and SetCam stops all three.
TEST_F(CommandsTest, CameraAnimationsSwitchEachOtherOff) {
    struct Case {
        uint8_t kind;
        int slide, capture, spline;  // active afterwards, all three having run before
    };
    const Case cases[] = {
        {CMD_SLD_CAM, 1, 0, 0},
        {CMD_CAM_CAP, 0, 1, 0},
        {CMD_SPLINE_CAM, 1, 1, 1},
        {CMD_SET_CAM, 0, 0, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(COMMANDS[k.kind].name);
        slides.cameraSlide.active = 1;
        cameraCapture.active = 1;
        paths.cameraSpline.active = 1;
        // The same duration and operands are used for every kind, so only the kind decides the
        // outcome.
        runCommand(command(k.kind, 1000, 1, 2, 3, 4));
        EXPECT_EQ(slides.cameraSlide.active, k.slide);
        EXPECT_EQ(cameraCapture.active, k.capture);
        EXPECT_EQ(paths.cameraSpline.active, k.spline);
    }
}

TEST_F(CommandsTest, SetNormWritesTheLiveObject) {
    addEvent(0, {command(CMD_SET_NORM, 0, 6, 200, 5)});
    // The SldObj event gives slot (6, 200) start copies, which lets the test show that SetNorm
    // left those copies at 0.
    addEvent(9000, {command(CMD_SLD_OBJ, 1000, 6, 200, 6, 201)});  // so that the slot has start copies
    start();
    frameAt(0);
    EXPECT_EQ(object(6, 200).normMode, 5);
    EXPECT_EQ(copiesOf(6, 200).objectStart.normMode, 0);
}

TEST_F(CommandsTest, CodesWithoutMeaningChangeNothing) {
    object(1, 1).posX = 3;
    camera.cameraState = presetWithEye(1, 2, 3);
    start();
    const CameraState before = camera.cameraState;
    // Codes 11 and 12 have names in the table yet are expected to act like 13, 99 and 255: no
    // scene, object, camera, slide or path change.
    for (int kind : {11, 12, 13, 99, 255}) runCommand(command(static_cast<uint8_t>(kind), 1000, 1, 1, 1, 1, 1, 1));
    EXPECT_EQ(scene.currentScene, 0);
    EXPECT_EQ(object(1, 1).posX, 3);
    EXPECT_EQ(camera.cameraState.eyeZ, before.eyeZ);
    EXPECT_EQ(slides.objectSlideCount + paths.pathRunCount, 0);
}

TEST_F(CommandsTest, NameTableMatchesTheCodes) {
    const char* names[] = {"SetScn", "SetCam", "SldCam", "SldMat", "SldObj", "CamCap", "SetNorm",
                           "GetSplObj", "SplineObj", "GetSplCam", "SplineCam", "pCamEye", "pCamTgt"};
    // Each code maps to its name and back; an unknown name gives -1.
    for (int code = 0; code < COMMAND_CODE_COUNT; ++code) {
        EXPECT_STREQ(COMMANDS[code].name, names[code]);
        EXPECT_EQ(commandCodeByName(names[code]), code);
    }
    EXPECT_EQ(commandCodeByName("Nothing"), -1);
}

TEST_F(CommandsTest, StoredEventsRoundTrip) {
    TimelineEvent e{};
    e.minutes = 2;
    e.seconds = 33;
    e.milliseconds = 999;
    e.commandCount = 16;
    for (int c = 0; c < COMMAND_SLOTS; ++c)
        e.commands[c] = command(static_cast<uint8_t>(c), 61234u + static_cast<uint32_t>(c), 1, 2, 3, 4, 5, static_cast<uint8_t>(c));
    uint8_t bytes[STORED_EVENT_BYTES];
    encodeStoredEvent(e, bytes);
    // Milliseconds are stored low byte first at bytes 2 and 3: 999 is 0x03E7, so byte 2 holds 0xE7
    // and byte 3 holds 0x03.
    EXPECT_EQ(bytes[2], 999 & 0xFF);
    EXPECT_EQ(bytes[3], 999 >> 8);
    // Commands start at byte 5 and take 11 bytes each, kind first, so command 15 begins at byte
    // 170.
    EXPECT_EQ(bytes[5 + 15 * 11], 15);  // kind of the last command
    const TimelineEvent back = decodeStoredEvent(bytes);
    // 2 min 33 s 999 ms is 153999 ms.
    EXPECT_EQ(eventTimeMs(back), 2 * 60000 + 33 * 1000 + 999);
    for (int c = 0; c < COMMAND_SLOTS; ++c) {
        EXPECT_EQ(back.commands[c].kind, c);
        // Durations up to 61249 survive the trip unchanged.
        EXPECT_EQ(commandDurationMs(back.commands[c]), 61234.0 + c);
        EXPECT_EQ(back.commands[c].op6, c);
    }
}
