// Each kind as point-in, point-out cases: one entry, one point, the expected result.
#include <cmath>

#include "modifier_fixture.h"

namespace {

// One table row: a kind code, its five parameters in stored units, the point before the call and
// the point expected after it.
struct KindCase {
    const char* what;
    uint8_t kind;
    // Passed to add as param0 to param4 in order; a short or empty initializer leaves the
    // remaining parameters zero.
    int p[5];
    double in[3];
    double out[3];
};

// Parameters are stored units: 64 is 1.0 for the working values.
const KindCase KIND_CASES[] = {
    {"bulge outside does nothing", 0, {0, 0, 0, 64, 32}, {2, 0, 0}, {2, 0, 0}},
    {"bulge pushes to the sphere", 0, {0, 0, 0, 128, 32}, {0.5, 0, 0}, {2 / 0.55 * 0.5, 0, 0}},
    {"bulge half way", 0, {0, 0, 0, 128, 16}, {0.5, 0, 0}, {0.5 * (2 / 0.55 * 0.5) + 0.5 * 0.5, 0, 0}},
    {"bulge pulls in with a negative radius", 0, {0, 0, 0, -128, 32}, {1, 0, 0}, {0.125, 0, 0}},
    {"clamp", 1, {64, 0, 0, 32, 0}, {3, -1, 0.25}, {1.5, -0.5, 0.25}},
    {"clamp with a negative radius", 1, {64, 0, 0, -32, 0}, {3, -1, 0.25}, {1.5, -0.5, 0.25}},
    {"swirl about x", 2, {0, 0, 0, 128, 64}, {0, 1, 0},
     {0, std::cos(std::sin(DEG * 80)), std::sin(-std::sin(DEG * 80)) * 1}},
    {"local quarter turn about z", 10, {64, 0, 0, 128, 64}, {2, 0, 0}, {1, 1, 0}},
    {"local quarter turn about x", 8, {0, 0, 0, 128, 64}, {0, 1, 0}, {0, 0, -1}},
    {"local quarter turn about y", 9, {0, 0, 0, 128, 64}, {1, 0, 0}, {0, 0, -1}},
    {"local turn outside does nothing", 10, {64, 0, 0, 32, 64}, {2, 0, 0}, {2, 0, 0}},
    {"turn about x", 11, {0, 0, 0, 0, 64}, {0, 1, 2}, {0, 2, -1}},
    {"turn about y", 12, {0, 0, 0, 0, 64}, {1, 0, 2}, {2, 0, -1}},
    {"turn about z", 13, {0, 0, 0, 0, 128}, {1, 2, 3}, {-1, -2, 3}},
    {"flip x", 14, {}, {1, 2, 3}, {-1, 2, 3}},
    {"flip y", 15, {}, {1, 2, 3}, {1, -2, 3}},
    {"flip z", 16, {}, {1, 2, 3}, {1, 2, -3}},
    {"local scale", 17, {64, 0, 0, 640, 128}, {3, 2, 0}, {1 + 2.0 * 2 / 256, 2 * 2.0 / 256, 0}},
    {"scale inside", 18, {0, 0, 0, 640, 128}, {1, 2, 3}, {2, 4, 6}},
    {"scale inside, outside", 18, {0, 0, 0, 64, 128}, {1, 2, 3}, {1, 2, 3}},
    {"scale", 19, {0, 0, 0, 0, 32}, {1, 2, 3}, {0.5, 1, 1.5}},
    {"scale x", 20, {0, 0, 0, 0, 128}, {1, 2, 3}, {2, 2, 3}},
    {"scale y", 21, {0, 0, 0, 0, 128}, {1, 2, 3}, {1, 4, 3}},
    {"scale z", 22, {0, 0, 0, 0, 128}, {1, 2, 3}, {1, 2, 6}},
    {"taper along y", 23, {0, 0, 0, 64, 128}, {1, 2, 3}, {1 * (1 + 2 * 2.0 * 33 / 128), 2, 3 * (1 + 2 * 1.0 * 33 / 128)}},
    {"taper along x", 24, {0, 0, 0, 64, 128}, {2, 1, 3}, {2, 1 * (1 + 2 * 2.0 * 33 / 64), 3 * (1 + 2 * 1.0 * 33 / 64)}},
    {"taper along z", 25, {0, 0, 0, 64, 128}, {1, 2, 2}, {1 * (1 + 2 * 1.0 * 33 / 32), 2 * (1 + 2 * 2.0 * 33 / 32), 2}},
    {"shear x by y", 26, {0, 0, 0, 0, 64}, {1, 2, 3}, {1 + 2.0 * 33 / 128, 2, 3}},
    {"shear y by x", 27, {0, 0, 0, 0, 64}, {1, 2, 3}, {1, 2 + 1.0 * 33 / 64, 3}},
    {"shear z by y", 28, {0, 0, 0, 0, 64}, {1, 2, 3}, {1, 2, 3 + 2.0 * 33 / 32}},
    {"bowl inside", 32, {0, 0, 0, 640, 64}, {1, 2, 3}, {1, 2 + 10.0 / 2, 3}},
    {"bowl over, far", 33, {0, 64, 0, 0, 64}, {1, 1, 3}, {1, 1 + 10.0 / 2 / 2, 3}},
    {"bowl over, near", 33, {0, 64, 0, 0, 64}, {1, -0.5, 3}, {1, -0.5, 3}},
    {"move", 34, {64, -128, 32, 0, 0}, {1, 2, 3}, {2, 0, 3.5}},
    {"wave xz", 37, {64, 0, 32, 128, 64}, {0.25, 1, 0.5},
     {0.25, 1 + std::sin(32 * 0.25 * 1) / 2 + 2 * std::sin(32 * 0.5 * 0.5) / 2, 0.5}},
    {"radial wave", 38, {64, 99, 0, 128, 64}, {4, 1, 4}, {4, 1 + std::sin(2 * 5.0), 4}},
    {"nop", 57, {1, 2, 3, 4, 5}, {1, 2, 3}, {1, 2, 3}},
    {"no effect above 67", 68, {64, 64, 64, 64, 64}, {1, 2, 3}, {1, 2, 3}},
    {"no effect at 255", 255, {64, 64, 64, 64, 64}, {1, 2, 3}, {1, 2, 3}},
};

using KindTest = ModifierTest;

// The same fixture object and meshEval are reused for every row, so each pass must rebuild the
// list and the point itself.
TEST_F(KindTest, PointInPointOut) {
    for (const KindCase& c : KIND_CASES) {
        SCOPED_TRACE(c.what);
        // Emptying the list first keeps each case to exactly one entry; otherwise the kinds of
        // earlier rows would also act on this point.
        list().count = 0;
        // For example, the move row's 64, -128, 32 are offsets 1, -2, 0.5, which take (1, 2, 3) to
        // (2, 0, 3.5).
        add(c.kind, c.p[0], c.p[1], c.p[2], c.p[3], c.p[4]);
        point(c.in[0], c.in[1], c.in[2]);
        applyModifiers();
        EXPECT_NEAR(meshEval.evalX, c.out[0], 1e-12);
        EXPECT_NEAR(meshEval.evalY, c.out[1], 1e-12);
        EXPECT_NEAR(meshEval.evalZ, c.out[2], 1e-12);
    }
}

// Kinds whose angle depends on the point or the grid, checked against the formula.
TEST_F(KindTest, WaveAndWobbleTurns) {
    // All three coordinates are nonzero, so each axis pair has something to turn; dist is
    // sqrt(0.25 + 0.0625 + 0.25) = 0.75.
    const double px = 0.5, py = 0.25, pz = -0.5;
    const double dist = std::sqrt(px * px + py * py + pz * pz);
    struct Case {
        uint8_t kind;
        double theta;
        // Indices into the p array below, naming the two coordinates the expected turn mixes.
        int u, v;  // 0 x, 1 y, 2 z
    };
    // These are the parameters 48 and 128 passed to add below, divided by 64.
    const double a = 0.75, r = 2;
    const Case cases[] = {
        {3, a * std::sin(DEG * 80 * (r - dist)), 2, 0}, {4, a * std::sin(DEG * 80 * (r - dist)), 0, 1},
        {5, a * std::sin(DEG * 80 * px), 0, 2},         {6, a * std::sin(DEG * 80 * px), 0, 1},
        {7, a * std::sin(DEG * 80 * px), 2, 1},         {29, 3 * a * std::sin(4 * r * DEG * px), 0, 2},
        {30, 3 * a * std::sin(4 * r * DEG * py), 0, 1}, {31, 3 * a * std::sin(4 * r * DEG * py), 2, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        list().count = 0;
        // The same entry serves every kind; only the code changes, so the expected angles differ
        // only in their formula.
        add(c.kind, 0, 0, 0, 128, 48);
        point(px, py, pz);
        applyModifiers();
        double p[3] = {px, py, pz};
        // Both coordinates are copied before either is written, so the second line still rotates
        // the original u rather than the new one.
        const double u = p[c.u], v = p[c.v];
        // A turn by theta in the (u, v) plane; at theta = 90 degrees, (u, v) would become (-v, u).
        p[c.u] = u * std::cos(c.theta) - v * std::sin(c.theta);
        p[c.v] = v * std::cos(c.theta) + u * std::sin(c.theta);
        EXPECT_NEAR(meshEval.evalX, p[0], 1e-12);
        EXPECT_NEAR(meshEval.evalY, p[1], 1e-12);
        EXPECT_NEAR(meshEval.evalZ, p[2], 1e-12);
    }
}

// The list is not emptied first; SetUp leaves it empty.
TEST_F(KindTest, OrbitsFollowTheGridPosition) {
    gridPosition(2, 4);  // of 8 x 8
    add(35, 0, 0, 0, 64, 32);
    point(0, 0, 0);
    applyModifiers();
    // Here 16 * 2 / 8 + 16 * 4 / 8 = 4 + 8 = 12 steps of 1.40625 degrees, so t is 16.875 degrees.
    // The expected distance 0.5 is param4 32 over 64.
    const double t = DEG * 1.40625 * (16 * 2 / 8.0 + 16 * 4 / 8.0);
    EXPECT_NEAR(meshEval.evalX, 0.5 * std::sin(t), 1e-12);
    EXPECT_NEAR(meshEval.evalY, 0.5 * std::cos(t), 1e-12);
    // Kind 35 is still in the list, so it is cleared before kind 36 is added. The grid position
    // from the first half stays in place.
    list().count = 0;
    add(36, 0, 0, 0, 64, 32);
    point(0, 0, 0);
    applyModifiers();
    // With row 2 and column 4 of 8, this also comes to 8 + 4 = 12 steps, the same angle as t.
    const double m = DEG * 1.40625 * (16 * (8 - 4) / 8.0 + 16 * 2 / 8.0);
    EXPECT_NEAR(meshEval.evalX, 0.5 * std::sin(m), 1e-12);
    EXPECT_NEAR(meshEval.evalY, 0.5 * std::cos(m), 1e-12);
}

// An empty point initializer leaves the point at the origin; the two fractions are the expected
// texture coordinates after the call.
struct TexCase {
    const char* what;
    uint8_t kind;
    int p[5];
    double point[3];
    double colFrac, rowFrac;  // expected
};

TEST_F(KindTest, TextureCoordinateKinds) {
    gridPosition(2, 6);  // colFrac 0.75, rowFrac 0.25
    // This is the distance of (colFrac, rowFrac) = (0.75, 0.25) from (0.5, 0.5), with both offsets
    // 0.25, so rho = sqrt(0.125).
    const double rho = std::sqrt(0.25 * 0.25 + 0.25 * 0.25);
    // Here 16 * 2 / 8 + 16 * 6 / 8 = 16 steps of 1.40625 degrees, which is 22.5 degrees, doubled
    // to 45 degrees.
    const double swirl = 2 * DEG * 1.40625 * (16 * 2 / 8.0 + 16 * 6 / 8.0);
    // Thirty-two times rho steps of 1.40625 degrees, doubled, the same way as the swirl angle.
    const double ripple = 2 * DEG * 1.40625 * 32 * rho;
    const double pulse = 1 + 0.5 * std::sin(2 * rho) / 8;  // the undefined second term is 0
    const TexCase cases[] = {
        {"turn a quarter", 46, {0, 0, 0, 0, 64}, {}, -0.25, 0.75},
        {"swirl", 47, {0, 0, 0, 128, 32}, {}, 0.75 + 0.5 * std::sin(swirl) / 8, 0.25 + 0.5 * std::cos(swirl) / 8},
        {"ripple", 48, {0, 0, 0, 128, 32}, {}, 0.75 + 0.5 * std::sin(ripple) / 8, 0.25 + 0.5 * std::cos(ripple) / 8},
        {"pulse", 49, {0, 0, 0, 128, 32}, {}, 0.25 * pulse + 0.5, -0.25 * pulse + 0.5},
        {"wave u", 50, {0, 0, 0, 128, 32}, {}, 0.75 + 0.5 * std::sin(2 * DEG * 1.40625 * 32 * 6 / 8.0) / 8, 0.25},
        {"wave v", 51, {0, 0, 0, 128, 32}, {}, 0.75, 0.25 + 0.5 * std::cos(2 * DEG * 1.40625 * 32 * 2 / 8.0) / 8},
        {"from xy", 52, {0, 0, 0, 128, 32}, {3, 5, 7}, 3.0, 1.25},
        {"from xz", 53, {0, 0, 0, 128, 32}, {3, 5, 7}, 3.0, 1.75},
        {"from yz", 54, {0, 0, 0, 128, 32}, {3, 5, 7}, 5.0, 1.75},
        {"scale", 55, {0, 0, 0, 128, 32}, {}, 0.75, 0.0625},
        {"scroll", 56, {0, 0, 0, 128, 32}, {}, 1.75, 0.5},
    };
    for (const TexCase& c : cases) {
        SCOPED_TRACE(c.what);
        list().count = 0;
        add(c.kind, c.p[0], c.p[1], c.p[2], c.p[3], c.p[4]);
        // The texture kinds write colFrac and rowFrac, so they are set again for each case;
        // without this, a case would start from the previous case's output.
        gridPosition(2, 6);
        point(c.point[0], c.point[1], c.point[2]);
        applyModifiers();
        EXPECT_NEAR(meshEval.colFrac, c.colFrac, 1e-12);
        EXPECT_NEAR(meshEval.rowFrac, c.rowFrac, 1e-12);
        // Texture kinds must leave the position untouched, so this is an exact comparison rather
        // than a near one.
        EXPECT_EQ(meshEval.evalX, c.point[0]);
    }
}

TEST_F(KindTest, TexTurnOnScreenRectClearDepthAndTorusNeedsTheMatchingFace) {
    struct Case {
        uint8_t shape;
        int32_t boxFace;
        bool turns;
    };
    const Case cases[] = {{SHAPE_TORUS, 2, true}, {SHAPE_TORUS, 1, false}, {SHAPE_SCREEN_RECT, 2, true},
                          {SHAPE_CLEAR_DEPTH, 0, false}, {SHAPE_ELLIPSOID, 5, true}, {SHAPE_TUBE, 0, true}};
    for (const Case& c : cases) {
        // Shape times 10 plus face gives each row a distinct trace number.
        SCOPED_TRACE(static_cast<int>(c.shape) * 10 + c.boxFace);
        scene.objects[0].shape = c.shape;
        meshEval.boxFace = c.boxFace;
        list().count = 0;
        add(46, 0, 0, 0, 128, 64);  // r = 2: face 2
        // A colFrac of -0.25 is the quarter turn seen in the "turn a quarter" case, while 0.75 is
        // the unchanged fraction for column 6 of 8.
        gridPosition(2, 6);
        applyModifiers();
        EXPECT_NEAR(meshEval.colFrac, c.turns ? -0.25 : 0.75, 1e-12);
    }
}

// Kind 63 takes param3 as the animation speed directly, with no division by 64.
TEST_F(KindTest, ClockRateSetsTheAnimationSpeed) {
    add(63, 0, 0, 0, 1000, 0);
    applyModifiers();
    EXPECT_EQ(modifierClock.animSpeed, 1000);
}

}  // namespace

#include <set>
#include <string>

#include "mesh/modifier_kinds.h"
#include "mesh/modifiers.h"

namespace {

// Every code from 0 to 255 must have a non-null name, no two codes may share a name, and the
// lookup must return the same code.
TEST(ModifierKindNames, EveryCodeHasOneUniqueNameThatFindsItBack) {
    std::set<std::string> names;
    for (int k = 0; k < 256; ++k) {
        const char* name = modifierKindName(k);
        ASSERT_NE(name, nullptr) << k;
        // insert returns false in .second when the name is already in the set, which catches
        // duplicates.
        EXPECT_TRUE(names.insert(name).second) << name;
        EXPECT_EQ(findModifierKind(name), k) << name;
    }
    EXPECT_EQ(findModifierKind("Kind12"), -1);  // named kinds only by their name
    EXPECT_EQ(findModifierKind("Kind256"), -1);
    // The lookup matches the whole string, so a trailing space makes it fail.
    EXPECT_EQ(findModifierKind("Bulge "), -1);
    // One past the last code gives no name.
    EXPECT_EQ(modifierKindName(256), nullptr);
}

// For each table entry, a parameter keeps its plain name exactly when its bit in usedParams is
// clear.
TEST(ModifierKindNames, UnusedParametersKeepTheirPlainNames) {
    static const char* const PLAIN[] = {"param0", "param1", "param2", "param3", "param4"};
    for (const ModifierKindInfo& info : MODIFIER_KINDS) {
        SCOPED_TRACE(info.name);
        // For example, usedParams 0b01001 means param0 and param3 have their own names, while
        // param1, param2 and param4 keep the plain ones.
        for (int p = 0; p < MODIFIER_PARAM_COUNT; ++p)
            EXPECT_EQ(std::string(info.params[p]) == PLAIN[p], !(info.usedParams & (1 << p))) << info.name << " " << p;
    }
}

}  // namespace
