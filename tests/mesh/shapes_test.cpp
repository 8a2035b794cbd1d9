// Shape evaluators, checked through whole builds with an unrotated camera.
#include <cmath>

#include "mesh/shape_catalogue.h"
#include "mesh_fixture.h"
#include "scene/shape_traits.h"

namespace {

constexpr double TOL = 1e-9;

using ShapeTest = MeshTest;

TEST_F(ShapeTest, EllipsoidPolesEquatorAndSeam) {
    object(0, SHAPE_ELLIPSOID, 64, 64, 64, 32, 32);
    buildMesh();
    for (int j = 0; j <= 32; ++j) {
        EXPECT_POINT_NEAR(shapePoint(0, j), 0, 0, 64, TOL);
        EXPECT_POINT_NEAR(shapePoint(32, j), 0, 0, -64, TOL);
        const Point3 e = shapePoint(16, j);
        EXPECT_NEAR(std::hypot(e.x, e.y), 64, TOL);
        EXPECT_NEAR(e.z, 0, TOL);
    }
    for (int i = 0; i <= 32; ++i) EXPECT_POINT_NEAR(shapePoint(i, 32), shapePoint(i, 0).x, shapePoint(i, 0).y, shapePoint(i, 0).z, TOL);
    EXPECT_POINT_NEAR(shapePoint(16, 0), 64, 0, 0, TOL);
    EXPECT_POINT_NEAR(shapePoint(16, 8), 0, 64, 0, TOL);  // a quarter turn of the column angle
}

TEST_F(ShapeTest, EllipsoidUsesEachRadius) {
    object(0, SHAPE_ELLIPSOID, 10, 20, 30, 4, 4);
    buildMesh();
    EXPECT_POINT_NEAR(shapePoint(2, 0), 10, 0, 0, TOL);
    EXPECT_POINT_NEAR(shapePoint(2, 1), 0, 20, 0, TOL);
    EXPECT_POINT_NEAR(shapePoint(0, 3), 0, 0, 30, TOL);
}

TEST_F(ShapeTest, DomeEndsAtTheEquatorAndMarkerIgnoresSizes) {
    object(0, SHAPE_DOME, 64, 64, 100, 8, 8);
    buildMesh();
    EXPECT_POINT_NEAR(shapePoint(0, 0), 0, 0, 100, TOL);
    EXPECT_POINT_NEAR(shapePoint(8, 0), 64, 0, 0, TOL);
    object(0, SHAPE_MARKER, 999, 999, 999, 8, 8);
    buildMesh();
    EXPECT_POINT_NEAR(shapePoint(0, 0), 0, 0, 32, TOL);
    EXPECT_POINT_NEAR(shapePoint(4, 0), 32, 0, 0, TOL);
    EXPECT_POINT_NEAR(shapePoint(8, 0), 0, 0, -32, TOL);
}

TEST_F(ShapeTest, TubeEndsAndClosedOrCappedRows) {
    struct Case {
        uint8_t shape;
        bool firstOnAxis, lastOnAxis;
    };
    const Case cases[] = {{SHAPE_TUBE, false, false}, {SHAPE_TUBE_CLOSED, true, true}, {SHAPE_TUBE_CAPPED, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.shape));
        object(0, c.shape, 50, 40, 160, 32, 8);
        buildMesh();
        for (int j = 0; j <= 32; ++j) {
            const Point3 first = shapePoint(0, j);
            const Point3 last = shapePoint(8, j);
            EXPECT_NEAR(first.z, -160, TOL);
            EXPECT_NEAR(last.z, 160, TOL);
            EXPECT_EQ(first.x == 0 && first.y == 0, c.firstOnAxis);
            EXPECT_EQ(last.x == 0 && last.y == 0, c.lastOnAxis);
        }
        // Column 0 starts at +y, a quarter turn later +x.
        EXPECT_POINT_NEAR(shapePoint(4, 0), 0, 40, 0, TOL);
        EXPECT_POINT_NEAR(shapePoint(4, 8), 50, 0, 0, TOL);
    }
}

TEST_F(ShapeTest, PlaneCornersAndBillboardShape) {
    object(0, SHAPE_PLANE, 100, 50, 0, 2, 2);
    buildMesh();
    EXPECT_POINT_NEAR(shapePoint(0, 0), 100, -50, 0, TOL);
    EXPECT_POINT_NEAR(shapePoint(2, 2), -100, 50, 0, TOL);
    EXPECT_POINT_NEAR(shapePoint(0, 2), -100, -50, 0, TOL);
    EXPECT_POINT_NEAR(shapePoint(1, 1), 0, 0, 0, TOL);
}

uint8_t blue200(int, int) { return 200; }
uint8_t blueByPosition(int row, int col) { return static_cast<uint8_t>(row * 7 + col); }

TEST_F(ShapeTest, HeightPlaneValue) {
    heightTexture(blue200);
    ObjectRecord& o = object(0, SHAPE_HEIGHT_PLANE, 1660, 50, 0, 4, 4);
    o.matIdx = 3;
    scene.displaceAmount[3] = 7;
    buildMesh();
    const double y = -(7.0 * 1660 * 200) / 16384;
    EXPECT_POINT_NEAR(shapePoint(0, 0), 1660, y, -50, TOL);
    EXPECT_POINT_NEAR(shapePoint(4, 4), -1660, y, 50, TOL);
}

TEST_F(ShapeTest, HeightSamplesWrapTheLastRowAndColumn) {
    heightTexture(blueByPosition);
    ObjectRecord& o = object(0, SHAPE_HEIGHT_PLANE, 64, 64, 0, 4, 3);
    o.matIdx = 3;
    scene.displaceAmount[3] = 1;
    buildMesh();
    for (int i = 0; i <= 3; ++i)
        for (int j = 0; j <= 4; ++j) {
            const int r = i == 3 ? 0 : i;
            const int c = j == 4 ? 0 : j;
            EXPECT_NEAR(shapePoint(i, j).y, -(64.0 * (r * 7 + c)) / 16384, TOL) << i << "," << j;
        }
}

TEST_F(ShapeTest, HeightTextureSmallerThanTheGridReadsZeroOutside) {
    heightTexture(blue200, 8);
    ObjectRecord& o = object(0, SHAPE_HEIGHT_PLANE, 64, 64, 0, 16, 16);
    o.matIdx = 3;
    scene.displaceAmount[3] = 1;
    buildMesh();
    EXPECT_LT(shapePoint(7, 7).y, 0);
    EXPECT_EQ(shapePoint(8, 7).y, 0);
    EXPECT_EQ(shapePoint(7, 12).y, 0);
}

TEST_F(ShapeTest, MissingHeightTextureGivesTheFlatShape) {
    ObjectRecord& o = object(0, SHAPE_HEIGHT_ELLIPSOID, 64, 64, 64, 8, 8);
    o.matIdx = 3;
    scene.displaceTexture[3] = 9;  // an empty slot
    scene.displaceAmount[3] = 100;
    buildMesh();
    EXPECT_POINT_NEAR(shapePoint(4, 0), 64, 0, 0, TOL);
}

TEST_F(ShapeTest, HeightEllipsoidTubeAndTorusDisplacement) {
    heightTexture(blue200);
    scene.displaceAmount[3] = 2;
    object(0, SHAPE_HEIGHT_ELLIPSOID, 64, 32, 16, 8, 8).matIdx = 3;
    buildMesh();
    const double d = 2.0 * 64 * 200 / 256;  // proportional to sX, on all three radii
    EXPECT_POINT_NEAR(shapePoint(0, 0), 0, 0, 16 + d, TOL);
    EXPECT_POINT_NEAR(shapePoint(4, 2), 0, 32 + d, 0, 1e-9 * d);
    object(0, SHAPE_HEIGHT_TUBE, 64, 32, 100, 8, 8).matIdx = 3;
    buildMesh();
    EXPECT_POINT_NEAR(shapePoint(0, 0), 0, 32 + d, -100, TOL);
    object(0, SHAPE_HEIGHT_TORUS, 64, 32, 100, 8, 4).matIdx = 3;
    buildMesh();
    const double dt = 2.0 * 64 * 200 / 16384;
    const double r = (32 + dt) * 0.015625 + 1;
    EXPECT_POINT_NEAR(shapePoint(0, 0), 0, -r * 100, 0, TOL);
}

TEST_F(ShapeTest, BoxFaceCentres) {
    const Point3 centres[6] = {{0, 0, -30}, {10, 0, 0}, {0, 0, 30}, {-10, 0, 0}, {0, -20, 0}, {0, 20, 0}};
    object(0, SHAPE_BOX, 10, 20, 30, 4, 4);
    for (int f = 0; f < 6; ++f) {
        meshEval.boxFace = f;
        buildGrid(0);
        EXPECT_POINT_NEAR(shapePoint(2, 2), centres[f].x, centres[f].y, centres[f].z, 1e-9) << "face " << f;
    }
}

// Shape point of vertex k of the last build (its device position with y and z exchanged back).
Point3 vertexShapePoint(int k) {
    const MeshVertex& v = meshVertices[k];
    return {v.x * 64.0, v.z * 64.0, v.y * 64.0};
}

TEST_F(ShapeTest, BoxOutAndInMoveTheFaces) {
    heightTexture(blue200);
    scene.displaceAmount[3] = 9;
    const double push = 9 * 200 * 0.25;  // in face units of 180
    const int face1Centre = 6 * 16 * 1 + 6 * (2 * 4 + 2);  // vertex A of quad (2, 2) in block 1
    object(0, SHAPE_BOX_OUT, 10, 20, 30, 4, 4).matIdx = 3;
    buildMesh();
    EXPECT_NEAR(vertexShapePoint(face1Centre).x, 10 * (180 + push) / 180, 1e-5);
    object(0, SHAPE_BOX_IN, 10, 20, 30, 4, 4).matIdx = 3;
    buildMesh();
    EXPECT_NEAR(vertexShapePoint(face1Centre).x, 10 * (180 - push) / 180, 1e-5);
}

TEST_F(ShapeTest, TorusRowsOnAnEvenRingCount) {
    object(0, SHAPE_TORUS, 64, 64, 100, 4, 5);  // R = 5 turns in steps of 360/4: the last row at 450 degrees
    buildMesh();
    const double r = 64 * 0.015625 + 1;  // column 0: cos a = 1
    EXPECT_POINT_NEAR(shapePoint(0, 0), 0, -r * 100, 0, TOL);
    EXPECT_POINT_NEAR(shapePoint(1, 0), 0, 0, r * 100, TOL);
    EXPECT_POINT_NEAR(shapePoint(2, 0), 0, r * 100, 0, TOL);
    EXPECT_POINT_NEAR(shapePoint(5, 0), shapePoint(1, 0).x, shapePoint(1, 0).y, shapePoint(1, 0).z, TOL);
    // Column 1 (a = 90 degrees): on the ring radius, pushed out along -x by the cross-section.
    EXPECT_POINT_NEAR(shapePoint(0, 1), -64 * 0.015625 * 100, -100, 0, TOL);
}

TEST_F(ShapeTest, TorusWithOneRowKeepsItsRingsAtAngleZero) {
    object(0, SHAPE_TORUS, 64, 64, 100, 4, 1);
    buildMesh();
    EXPECT_POINT_NEAR(shapePoint(1, 0), shapePoint(0, 0).x, shapePoint(0, 0).y, shapePoint(0, 0).z, 0);
    EXPECT_FALSE(std::isnan(shapePoint(1, 0).y));
}

TEST_F(ShapeTest, RingLoftPlacesAndScalesRings) {
    object(0, SHAPE_RING_LOFT, 40, 40, 100, 8, 4);
    buildMesh();
    const Point3 plain = shapePoint(1, 0);
    object(1, SHAPE_TUBE, 40, 40, 100, 8, 4);
    selectObject(1);
    buildMesh();
    EXPECT_POINT_NEAR(shapePoint(1, 0), plain.x, plain.y, plain.z, 0);  // empty list: exactly the tube
    selectObject(0);
    addModifier(0, 0, 5, 6, 7, 128, 0);
    buildMesh();
    EXPECT_POINT_NEAR(shapePoint(0, 0), 5, 6 + 20, 7 - 100, TOL);
    EXPECT_POINT_NEAR(shapePoint(1, 0), plain.x, plain.y, plain.z, TOL);  // past the list
}

TEST_F(ShapeTest, PathTubeFollowsAndTiltsAlongItsEntries) {
    object(0, SHAPE_PATH_TUBE, 64, 64, 0, 4, 2);
    // A path rising in y as z grows: every ring turns by atan2(dy, dz) = 45 degrees.
    addModifier(0, 0, 0, 0, 0, 256, 0);
    addModifier(0, 0, 0, 100, 100, 256, 0);
    addModifier(0, 0, 0, 200, 200, 256, 0);
    buildMesh();
    EXPECT_POINT_NEAR(shapePoint(0, 0), 0, 64, 0, TOL);  // row 0: no tilt
    const double t = M_PI / 4;
    EXPECT_POINT_NEAR(shapePoint(1, 0), 0, 100 + std::cos(t) * 64, 100 - std::sin(t) * 64, TOL);
    EXPECT_POINT_NEAR(shapePoint(2, 0), 0, 200 + std::cos(t) * 64, 200 - std::sin(t) * 64, TOL);  // reuses row 1's tilt
    // The last entry in use has only a backward direction.
    modifiers(0).count = 2;
    object(0, SHAPE_PATH_TUBE, 64, 64, 0, 4, 3);
    modifiers(0).entries[2] = Modifier{0, -999, 5, 256, 0, 0};
    buildMesh();
    EXPECT_POINT_NEAR(shapePoint(1, 0), 0, 100 + std::cos(t) * 64, 100 - std::sin(t) * 64 + 0, TOL);
    EXPECT_POINT_NEAR(shapePoint(2, 0), 0, 64, 0, TOL);  // past the list: the plain ring at z = 0
}

TEST_F(ShapeTest, ScreenRectangleSpansViewUnits) {
    object(0, SHAPE_SCREEN_RECT, 256, 128, 0, 2, 2);
    buildMesh();
    // Device coordinates directly: (x, z, y) of the evaluated point.
    EXPECT_POINT_NEAR(grid(0, 0), -4, 0, -2, TOL);
    EXPECT_POINT_NEAR(grid(2, 2), 4, 0, 2, TOL);
}

}  // namespace

namespace {

// The shape traits and the evaluators are two tables indexed by shape code: the mesh shapes are
// exactly the codes with an evaluator, and the traits of a mesh build hold only for mesh shapes.
TEST(ShapeTraitsTest, MeshShapesAreTheCodesWithAnEvaluator) {
    for (int code = 0; code < 256; ++code) {
        const ShapeTraits& t = shapeTraits(code);
        const bool mesh = t.kind == ShapeKind::Mesh;
        EXPECT_EQ(mesh, SHAPE_EVALUATORS[code] != nullptr) << "shape " << code;
        if (!mesh) {
            EXPECT_FALSE(t.heightMapped || t.box || t.flat) << "shape " << code;
        }
        if (code >= SHAPE_TRAIT_COUNT) {
            EXPECT_TRUE(t.name == nullptr && t.kind == ShapeKind::None) << "shape " << code;
        }
    }
}

}  // namespace
