// The list walk: the mask gate and mask kinds, the animators, the link shift and proximity.
#include <cmath>
#include <cstring>

#include "modifier_fixture.h"

#include "mesh/modifiers.h"

namespace {

constexpr double DEG = 0.017453292519943295;
using ListTest = ModifierTest;

TEST_F(ListTest, MaskedPointIsReachedOnlyByMaskKinds) {
    add(42);                      // mask off
    add(20, 0, 0, 0, 0, 128);     // x * 2: skipped
    add(56, 0, 0, 0, 64, 64);     // texture scroll: skipped
    add(62, 0, 0, 0, 0, 6400);    // animators are gated too: skipped
    add(41);                      // mask on again
    add(20, 0, 0, 0, 0, 192);     // x * 3
    gridPosition(3, 5);
    point(1, 1, 1);
    applyModifiers();
    EXPECT_DOUBLE_EQ(meshEval.evalX, 3);
    EXPECT_DOUBLE_EQ(meshEval.colFrac, 5 / 8.0);
    EXPECT_EQ(meshEval.pointMask[3][5], 1);
}

TEST_F(ListTest, MaskKindsOverTheGrid) {
    struct Case {
        const char* what;
        uint8_t kind;
        int p[5];
        bool (*expect)(int row, int col);
    };
    const Case cases[] = {
        {"odd rows and columns", 44, {}, [](int r, int c) { return r % 2 == 1 && c % 2 == 1; }},
        {"rows 1 to 2", 65, {0, 0, 0, 1, 2}, [](int r, int) { return r >= 1 && r < 3; }},
        {"column 3", 66, {0, 0, 0, 3, 0}, [](int, int c) { return c == 3; }},
        {"rectangle", 67, {1, 2, 0, 1, 2}, [](int r, int c) { return c >= 1 && c <= 3 && r >= 2 && r <= 3; }},
        // Grid point (r, c) sits at (c, r, 0); the sphere of radius 1.5 about (2, 2, 0).
        {"inside", 45, {128, 128, 0, 96, 0}, [](int r, int c) { return (r - 2) * (r - 2) + (c - 2) * (c - 2) < 2.25; }},
        {"off inside", 40, {128, 128, 0, 96, 0}, [](int r, int c) { return (r - 2) * (r - 2) + (c - 2) * (c - 2) >= 2.25; }},
        {"toggle", 43, {}, [](int, int) { return false; }},
    };
    meshEval.rowCount = meshEval.colCount = 4;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        resetMeshBuilder();
        meshEval.rowCount = meshEval.colCount = 4;
        list().count = 0;
        add(c.kind, c.p[0], c.p[1], c.p[2], c.p[3], c.p[4]);
        uint8_t expected[5][5], got[5][5];
        for (int r = 0; r <= 4; ++r)
            for (int k = 0; k <= 4; ++k) {
                gridPosition(r, k);
                point(k, r, 0);
                applyModifiers();
                got[r][k] = meshEval.pointMask[r][k];
                expected[r][k] = c.expect(r, k) ? 1 : 0;
            }
        EXPECT_EQ(std::memcmp(got, expected, sizeof got), 0);
    }
}

TEST_F(ListTest, MaskOnInsideRestoresOnlyInside) {
    add(42);
    add(39, 0, 0, 0, 64, 0);
    gridPosition(1, 1);
    point(0.5, 0, 0);
    applyModifiers();
    EXPECT_EQ(meshEval.pointMask[1][1], 1);
    point(2, 0, 0);
    applyModifiers();
    EXPECT_EQ(meshEval.pointMask[1][1], 0);
}

// The animators reach only the entries after them.
TEST_F(ListTest, SineAnimatorMovesLaterEntries) {
    modifierClock.animPhase = 3.25;
    add(34, 64, 0, 0, 0, 0);                  // before the animators: +1 exactly
    add(58, 512, 256, 0, 0, 0);               // speeds
    add(59, 32, 0, 64, 0, 0);                 // offsets
    add(60, 640, 128, 64, 0, 0);              // sine amplitudes
    add(34, 0, 0, 0, 0, 0);                   // move by the animated (w0, w1, w2)
    point(0, 0, 0);
    applyModifiers();
    const double w0 = std::sin(DEG * 32 * 1.40625 + 3.25 * 512 / 256) * 640 / 64;
    const double w1 = std::sin(3.25 * 256 / 256.0) * 128 / 64;
    const double w2 = std::sin(DEG * 64 * 1.40625) * 64 / 64;
    EXPECT_NEAR(meshEval.evalX, 1 + w0, 1e-12);
    EXPECT_NEAR(meshEval.evalY, w1, 1e-12);
    EXPECT_NEAR(meshEval.evalZ, w2, 1e-12);
}

TEST_F(ListTest, AbsoluteSineAnimator) {
    modifierClock.animPhase = 2.0;
    add(58, 0, 0, 0, 0, 256);
    add(61, 0, 0, 0, 0, 64);
    add(19, 0, 0, 0, 0, 64);  // scale by a = 1 + |sin(2)| ... animated
    point(1, 1, 1);
    applyModifiers();
    const double a = 1 + std::fabs(std::sin(2.0) / 64) * 64;
    EXPECT_NEAR(meshEval.evalX, a, 1e-12);
}

TEST_F(ListTest, SawtoothOffsetsMovePositionsAnEighthAndAmountsAlmostNothing) {
    modifierClock.animPhase = 0;
    add(59, 32, 0, 0, 0, 32);
    add(62, 64, 0, 0, 0, 64);
    add(34, 0, 0, 0, 0, 0);  // move by w0
    point(0, 0, 0);
    applyModifiers();
    // w0: u = 32 * 256 = 8192, an eighth of 65536: 8192 * 64 / 2^21 - 1 = -0.75.
    EXPECT_NEAR(meshEval.evalX, 8192.0 * 64 / (1 << 21) - 1, 1e-12);
    list().count = 0;
    add(59, 32, 0, 0, 0, 32);
    add(62, 64, 0, 0, 0, 64);
    add(19, 0, 0, 0, 0, 64);
    point(1, 1, 1);
    applyModifiers();
    // w4 = 1 + (u * 64 / 2^21 - 1) with u = trunc(32 * 1.40625) = 45.
    EXPECT_NEAR(meshEval.evalX, 1 + 45.0 * 64 / (1 << 21) - 1, 1e-12);
}

TEST_F(ListTest, SawtoothWrapsEvery65536) {
    modifierClock.animPhase = 1000.5;
    add(58, 3, 0, 0, 0, 0);
    add(62, 128, 0, 0, 0, 0);
    add(34, 0, 0, 0, 0, 0);
    point(0, 0, 0);
    applyModifiers();
    const double u = static_cast<double>(static_cast<int64_t>(1000.5 * 3 * 64) & 0xFFFF);
    EXPECT_NEAR(meshEval.evalX, u * 128 / (1 << 21) - 2, 1e-12);
}

TEST_F(ListTest, LinkShiftActsInTheBaseObjectsFrame) {
    ObjectRecord& base = scene.objects[objectIndex(0, 3)];
    base.posX = 128;
    ObjectRecord& self = scene.objects[0];
    self.posZ = 64;
    add(19, 0, 0, 0, 0, 192);  // scale by 3 about the origin
    meshEval.baseObject = 3;
    meshEval.linkShift = 1;
    point(1, 0, 0);
    applyModifiers();
    // (1 + 2) * 3 - 2 = 7, then the current object's own position.
    EXPECT_NEAR(meshEval.evalX, 7, 1e-12);
    EXPECT_NEAR(meshEval.evalZ, 1, 1e-12);
    // With an empty list only the own position is added.
    list().count = 0;
    point(1, 0, 0);
    applyModifiers();
    EXPECT_NEAR(meshEval.evalZ, 1, 1e-12);
    meshEval.linkShift = 0;
    point(1, 0, 0);
    applyModifiers();
    EXPECT_EQ(meshEval.evalZ, 0);
}

TEST_F(ListTest, ProximityWritesTheNextEntrysAmount) {
    ObjectRecord& self = scene.objects[0];
    self.sizeX = 60;
    self.sizeY = 90;
    self.sizeZ = 121;  // mean 271 / 3 = 90
    scene.objects[objectIndex(0, 2)].posX = 300;
    scene.objects[objectIndex(0, 3)].posY = 40;
    scene.objects[objectIndex(0, 4)].posZ = 10;  // outside the range
    add(64, 2, 0, 0, 2, 64);  // objects 2 and 3, scale 1
    add(57);
    applyModifiers();
    EXPECT_EQ(list().entries[1].param4, 90 - 40);
    list().entries[0].param4 = 32;  // scale 0.5: 20
    applyModifiers();
    EXPECT_EQ(list().entries[1].param4, 70);
    list().entries[0].param0 = 0;  // no objects: 32767, nothing left of the mean
    applyModifiers();
    EXPECT_EQ(list().entries[1].param4, 0);
    list().entries[0] = Modifier{9, 0, 0, 250, 64, 64};  // 250 .. 258: only the scene's slots count
    applyModifiers();
    EXPECT_EQ(list().entries[1].param4, 90);  // slots 250-255 sit at the origin with this object
}

TEST_F(ListTest, ProximityInTheLastSlotWritesNothingOutsideTheList) {
    ModifierList& l = list();
    for (int k = 0; k < MODIFIER_SLOTS; ++k) l.entries[k] = Modifier{0, 0, 0, 0, 0, 57};
    l.entries[63] = Modifier{1, 0, 0, 1, 64, 64};
    l.count = 64;
    scene.objects[1].posX = 5;
    ModifierList after[2];
    std::memcpy(after, &scene.modifiers[1], sizeof after);
    const Modifier before62 = l.entries[62];
    applyModifiers();
    EXPECT_EQ(std::memcmp(after, &scene.modifiers[1], sizeof after), 0);
    EXPECT_EQ(std::memcmp(&before62, &l.entries[62], sizeof before62), 0);
}

}  // namespace
