/*
 * Tests of spline paths: GetSplCam builds a camera path from a run of presets, GetSplObj builds
 * one from a key curve's modifier entries, and SplineCam and SplineObj run them. Camera paths
 * repeat their first and last presets as end keys, lengths are measured between inner keys, and a
 * running path crosses at most one segment boundary a frame, so a long frame evaluates the curve
 * with t above 1 and the next frame catches up. Segment s evaluates keys s to s + 3 between keys s
 * + 1 and s + 2.
 */
#include "sequence_fixture.h"

#include <cmath>
#include <cstring>

#include "scene/catmull_rom.h"

using PathsTest = SequenceTest;

TEST_F(PathsTest, CameraPathTakesItsKeysFromTheRunOfPresets) {
    struct Case {
        uint8_t first, last;
        int keys;
        int keyPreset[4][2];  // (key, preset) samples
    };
    // The key count is the preset distance plus three, capped at 64: from 6 to 20 gives 15 presets
    // and 17 keys; from 250 to 10 would give 243 and is cut to 64. Inner keys count up from the
    // first preset as a byte, so key 7 of the third case is 250 + 6 = 256, which wraps to 0, and
    // key 62 is 311 - 256 = 55.
    const Case cases[] = {
        {6, 20, 17, {{0, 6}, {1, 6}, {2, 7}, {16, 20}}},
        {20, 6, 17, {{0, 20}, {1, 20}, {15, 34}, {16, 6}}},   // inner keys walk upward from the first
        {250, 10, 64, {{1, 250}, {7, 0}, {62, 55}, {63, 10}}},  // cut at 64 keys, presets wrap as bytes
        {9, 9, 3, {{0, 9}, {1, 9}, {2, 9}, {2, 9}}},
    };
    // Eye (p, 2p, 3p) makes each key's values name the preset it came from.
    for (int p = 0; p < CAMERA_PRESET_COUNT; ++p) camera.cameraPresets[p] = presetWithEye(p, 2.0 * p, 3.0 * p);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.first) << " to " << int(c.last));
        runCommand(command(CMD_GET_SPL_CAM, 0, c.first, c.last, 5));
        const SplinePath& path = paths.splinePaths[5];
        ASSERT_EQ(path.keyCount, c.keys);
        for (const auto& [key, preset] : c.keyPreset) {
            SCOPED_TRACE("key " + std::to_string(key));
            const CameraState& p = camera.cameraPresets[preset];
            const PathKey& k = path.keys[key];
            EXPECT_EQ(k.x, p.eyeX) << "key " << key;
            EXPECT_EQ(k.tz, p.targetZ);
            EXPECT_EQ(k.roll, p.roll);
            EXPECT_EQ(k.scale, p.scale);
        }
    }
}

TEST_F(PathsTest, PathLengthsAreMeasuredBetweenInnerKeys) {
    const double xs[] = {0, 10, 30, 60, 100};
    for (int p = 0; p < 5; ++p) camera.cameraPresets[p] = presetWithEye(xs[p], 0, 0);
    paths.splinePaths[1].keys[0].len = 7;  // not measured: keeps what it had
    // Presets 0 to 4 give 7 keys; lengths 10, 20, 30 and 40 go into keys 1 to 4 and sum to a total
    // of 100.
    runCommand(command(CMD_GET_SPL_CAM, 0, 0, 4, 1));
    const SplinePath& path = paths.splinePaths[1];
    EXPECT_EQ(path.keyCount, 7);
    EXPECT_EQ(path.keys[0].len, 7.0);
    EXPECT_EQ(path.keys[1].len, 10.0);  // presets 0 -> 1
    EXPECT_EQ(path.keys[4].len, 40.0);  // presets 3 -> 4
    EXPECT_EQ(path.totalLength, 100.0);
}

TEST_F(PathsTest, ObjectPathNeedsAKeyCurveWithMoreThanThreeEntries) {
    object(1, 2).shape = SHAPE_KEY_CURVE;
    ModifierList& list = modifiers(1, 2);
    list.count = 4;
    // A key curve's entries become keys one for one with no repeated ends; key 2 is entry 2, which
    // is (6, 0, -8).
    for (int k = 0; k < 4; ++k) list.entries[k] = {static_cast<int16_t>(k * 3), 0, static_cast<int16_t>(-k * 4), 9, 9, 0};
    paths.splinePaths[8].keys[0].tx = 55;
    runCommand(command(CMD_GET_SPL_OBJ, 0, 8, 1, 2));
    const SplinePath& path = paths.splinePaths[8];
    EXPECT_EQ(path.keyCount, 4);
    EXPECT_EQ(path.keys[2].x, 6.0);
    EXPECT_EQ(path.keys[2].z, -8.0);
    EXPECT_EQ(path.keys[0].tx, 55.0);  // other key fields are left alone
    // With four keys only key 1 is measured: from (3, 0, -4) to (6, 0, -8) is 5.
    EXPECT_EQ(path.keys[1].len, 5.0);
    EXPECT_EQ(path.totalLength, 5.0);

    // Three entries, or a shape other than a key curve, must leave the path untouched byte for
    // byte.
    const SplinePath before = paths.splinePaths[8];
    list.count = 3;
    runCommand(command(CMD_GET_SPL_OBJ, 0, 8, 1, 2));
    list.count = 10;
    object(1, 2).shape = SHAPE_PLANE;
    runCommand(command(CMD_GET_SPL_OBJ, 0, 8, 1, 2));
    EXPECT_EQ(std::memcmp(&before, &paths.splinePaths[8], sizeof before), 0);
}

class CameraSplineTest : public PathsTest {
protected:
    // Presets 0..14 a hundred units apart along x, so every segment is 100 long.
    void SetUp() override {
        PathsTest::SetUp();
        for (int p = 0; p <= 14; ++p) camera.cameraPresets[p] = presetWithEye(100.0 * p, 0, 0);
    }
};

TEST_F(CameraSplineTest, RunFromSegmentOneWithLimitThirteenEndsEarly) {
    // 17 keys; the total counts len(1)..len(13) but the run stops when the segment reaches 13,
    // so it covers 12 of its 13 shares of the duration.
    addEvent(0, {command(CMD_GET_SPL_CAM, 0, 0, 14, 2), command(CMD_SPLINE_CAM, 1300, 2, 1, 13)});
    start();
    for (uint32_t ms = 0; ms <= 1200; ms += 10) frameAt(ms);
    EXPECT_EQ(paths.cameraSpline.active, 1);
    EXPECT_EQ(paths.cameraSpline.segment, 12);
    // At 1200 ms segment 12 is at t = 1, between presets 12 and 13, so the eye sits at 1300.
    EXPECT_EQ(camera.cameraState.eyeX, 1300.0);  // key 14 = preset 13
    frameAt(1210);
    EXPECT_EQ(paths.cameraSpline.active, 0);
    EXPECT_EQ(camera.cameraState.eyeX, 1300.0);  // nothing written on the last frame
}

TEST_F(CameraSplineTest, SkippedSegmentIsEvaluatedAboveOneAndCaughtUpNextFrame) {
    addEvent(0, {command(CMD_GET_SPL_CAM, 0, 0, 14, 2), command(CMD_SPLINE_CAM, 1300, 2, 1, 13)});
    start();
    frameAt(0);
    // After 250 ms the run has moved from segment 1 to segment 2 only, which starts at 100 ms, so
    // t = 1.5 and the eye goes past 300; scale is blended linearly with the same t, which also
    // extrapolates.
    frameAt(250);  // segment 1 is 2.5 segments behind: only one boundary is crossed
    EXPECT_EQ(paths.cameraSpline.segment, 2);
    EXPECT_EQ(camera.cameraState.eyeX, catmullRom(100, 200, 300, 400, 1.5f));
    EXPECT_GT(camera.cameraState.eyeX, 300.0);
    const float t = 1.5f;
    EXPECT_EQ(camera.cameraState.scale, 2.0 * (1.0f - t) + 3.0 * t);  // keys s and s + 1
    frameAt(260);
    EXPECT_EQ(paths.cameraSpline.segment, 3);
    // Segment 3 starts at 200 ms, so at 260 ms t = 0.6.
    EXPECT_EQ(camera.cameraState.eyeX, catmullRom(200, 300, 400, 500, 0.6f));
}

TEST_F(CameraSplineTest, LimitZeroRunsTheWholePathAndRollIsLeftAlone) {
    camera.cameraState.roll = 0.25;
    addEvent(0, {command(CMD_GET_SPL_CAM, 0, 0, 14, 2), command(CMD_SPLINE_CAM, 1500, 2, 0, 0)});
    start();
    frameAt(0);
    // Limit 0 is replaced by 14, the last segment of a 17-key path.
    EXPECT_EQ(paths.cameraSpline.limit, 14);
    EXPECT_EQ(camera.cameraState.roll, 0.25);
    EXPECT_EQ(camera.cameraState.targetX, -0.0);
}

// All presets at one point make every length zero; the duration is still split into 100 ms shares.
TEST_F(CameraSplineTest, PathWithoutLengthSharesTheDurationEqually) {
    for (int p = 0; p <= 14; ++p) camera.cameraPresets[p] = presetWithEye(42, 0, 0);
    addEvent(0, {command(CMD_GET_SPL_CAM, 0, 0, 14, 2), command(CMD_SPLINE_CAM, 1300, 2, 1, 13)});
    start();
    for (uint32_t ms = 0; ms <= 1200; ms += 10) {
        frameAt(ms);
        ASSERT_EQ(camera.cameraState.eyeX, 42.0) << ms;
    }
    EXPECT_EQ(paths.cameraSpline.segment, 12);
    frameAt(1210);
    EXPECT_EQ(paths.cameraSpline.active, 0);
}

class PathRunTest : public PathsTest {
protected:
    void SetUp() override {
        PathsTest::SetUp();
        // Key curve at (3, 0) with x at 0, 0, 100, 200, 300, 300 gives three segments of 100;
        // object (4, 9) starts at x = -1, which shows whether it was moved.
        object(3, 0).shape = SHAPE_KEY_CURVE;
        const int16_t xs[] = {0, 0, 100, 200, 300, 300};
        ModifierList& list = modifiers(3, 0);
        list.count = 6;
        for (int k = 0; k < 6; ++k) list.entries[k] = {xs[k], 7, -7, 0, 0, 0};
        object(4, 9).posX = -1;
    }
};

TEST_F(PathRunTest, ObjectFollowsThePathOneBoundaryAFrame) {
    addEvent(0, {command(CMD_GET_SPL_OBJ, 0, 6, 3, 0), command(CMD_SPLINE_OBJ, 300, 4, 9, 6)});
    start();
    frameAt(50);
    // Segment 0 runs keys 0 to 3 from x = 0 to 100; at 50 ms t = 0.5.
    EXPECT_EQ(object(4, 9).posX, static_cast<int16_t>(catmullRom(0, 0, 100, 200, 0.5f)));
    EXPECT_EQ(object(4, 9).posY, 7);
    EXPECT_EQ(object(4, 9).posZ, -7);
    frameAt(150);
    EXPECT_EQ(object(4, 9).posX, 150);
    // Segment 2 starts at 200 ms, so 310 ms gives t = 1.1.
    frameAt(310);  // two segments behind: evaluated above t = 1 in segment 2
    EXPECT_EQ(paths.pathRuns[0].segment, 2);
    EXPECT_EQ(object(4, 9).posX, static_cast<int16_t>(catmullRom(100, 200, 300, 300, static_cast<float>(110.0 / 100.0))));
    const int16_t last = object(4, 9).posX;
    frameAt(320);
    // Past the last segment the run ends without writing the object; the run slot is gone a frame
    // later.
    EXPECT_EQ(paths.pathRuns[0].active, 0);
    EXPECT_EQ(object(4, 9).posX, last);
    frameAt(330);
    EXPECT_EQ(paths.pathRunCount, 0);
}

TEST_F(PathRunTest, RunOfNoDurationWalksToTheEndWithoutDividingByZero) {
    addEvent(0, {command(CMD_GET_SPL_OBJ, 0, 6, 3, 0), command(CMD_SPLINE_OBJ, 0, 4, 9, 6)});
    start();
    const PathRun& run = paths.pathRuns[0];
    frameAt(0);
    EXPECT_EQ(run.T[3], 0.0);
    EXPECT_EQ(run.D[3], 0.0);
    // With zero duration each frame still crosses only one boundary: x reaches 200 on the first
    // frame, 300 on the next, and the run then ends.
    EXPECT_EQ(object(4, 9).posX, 200);
    frameAt(10);
    EXPECT_EQ(object(4, 9).posX, 300);
    frameAt(20);
    EXPECT_EQ(run.active, 0);
    EXPECT_EQ(object(4, 9).posX, 300);
}

TEST_F(PathRunTest, PathWithoutLengthKeepsTheObjectInPlaceForTheDuration) {
    ModifierList& list = modifiers(3, 0);
    for (int k = 0; k < 6; ++k) list.entries[k] = {50, 50, 50, 0, 0, 0};
    addEvent(0, {command(CMD_GET_SPL_OBJ, 0, 6, 3, 0), command(CMD_SPLINE_OBJ, 300, 4, 9, 6)});
    start();
    for (uint32_t ms = 0; ms <= 300; ms += 25) {
        frameAt(ms);
        ASSERT_EQ(object(4, 9).posX, 50) << ms;
        ASSERT_EQ(paths.pathRuns[0].active, 1) << ms;
    }
    // With zero length each of the three segments gets an equal 100 ms share of the 300 ms.
    EXPECT_EQ(paths.pathRuns[0].D[2], 100.0);
    frameAt(325);
    EXPECT_EQ(paths.pathRuns[0].segment, 2);
    frameAt(330);
    EXPECT_EQ(paths.pathRuns[0].active, 0);
}

TEST_F(PathRunTest, PathWithoutSegmentsEndsWithoutMovingTheObject) {
    // Path 77 has no keys, so the run ends on its first frame and the object keeps x = -1.
    addEvent(0, {command(CMD_SPLINE_OBJ, 300, 4, 9, 77)});  // path 77 was never built
    start();
    frameAt(0);
    EXPECT_EQ(object(4, 9).posX, -1);
    EXPECT_EQ(paths.pathRuns[0].active, 0);
}
