// Grid layout, vertex order, normals, links, billboards, screen rectangles and the clock reset.
#include <cmath>
#include <cstring>

#include "mesh_fixture.h"

#include "mesh/modifiers.h"

namespace {

constexpr double TOL = 1e-9;
using BuilderTest = MeshTest;

bool sameVertex(const MeshVertex& v, const GridPoint& g) {
    const MeshVertex w = {static_cast<float>(g.x),  static_cast<float>(g.y),  static_cast<float>(g.z),
                          static_cast<float>(g.nx), static_cast<float>(g.ny), static_cast<float>(g.nz),
                          MESH_VERTEX_DIFFUSE,      static_cast<float>(g.u),  static_cast<float>(g.v)};
    return std::memcmp(&v, &w, sizeof w) == 0;
}

TEST_F(BuilderTest, SphereCountsAndTriangleOrder) {
    object(0, SHAPE_ELLIPSOID, 64, 64, 64, 32, 32).texRepU = 3;
    buildMesh();
    EXPECT_EQ(primitiveCount, 2048);
    EXPECT_EQ(meshEval.rowCount, 32);
    EXPECT_EQ(meshEval.colCount, 32);
    // Every cell (i, j): (A, B, C) then (B, D, C), at 6 * (i * 32 + j).
    for (int i = 0; i < 32; ++i)
        for (int j = 0; j < 32; ++j) {
            const MeshVertex* v = meshVertices + 6 * (i * 32 + j);
            const GridPoint &a = grid(i, j), &b = grid(i, j + 1), &c = grid(i + 1, j), &d = grid(i + 1, j + 1);
            ASSERT_TRUE(sameVertex(v[0], a) && sameVertex(v[1], b) && sameVertex(v[2], c) && sameVertex(v[3], b) &&
                        sameVertex(v[4], d) && sameVertex(v[5], c))
                << i << "," << j;
        }
    EXPECT_EQ(grid(5, 32).u, 3.0);  // the seam column's u is exactly texRepU
    EXPECT_EQ(grid(32, 5).v, 1.0);
}

TEST_F(BuilderTest, BoxIsSixConsecutiveBlocks) {
    object(0, SHAPE_BOX, 64, 64, 64, 32, 32);
    buildMesh();
    EXPECT_EQ(primitiveCount, 12288);
    // Each block is that face's own grid: its first vertex is the face's corner (0, 0).
    for (int f = 0; f < 6; ++f) {
        meshEval.boxFace = f;
        const MeshVertex first = meshVertices[6144 * f];
        const MeshVertex last = meshVertices[6144 * f + 6143];
        buildGrid(0);
        EXPECT_EQ(std::memcmp(&first, &meshVertices[0], sizeof first), 0) << f;
        EXPECT_EQ(std::memcmp(&last, &meshVertices[6143], sizeof last), 0) << f;
        buildMesh();
    }
}

TEST_F(BuilderTest, EmptyAndOversizedGridsMakeNoTriangles) {
    object(0, SHAPE_ELLIPSOID, 64, 64, 64, 0, 8);
    buildMesh();
    EXPECT_EQ(primitiveCount, 0);
    object(0, SHAPE_PLANE, 64, 64, 64, 255, 255);  // 6 * 65025 vertices do not fit
    buildMesh();
    EXPECT_EQ(primitiveCount, 0);
    object(0, SHAPE_BOX, 64, 64, 64, 96, 96);  // 36 * 9216 do not fit
    buildMesh();
    EXPECT_EQ(primitiveCount, 0);
    object(0, SHAPE_BOX, 64, 64, 64, 94, 96);  // 36 * 9024 do
    buildMesh();
    EXPECT_EQ(primitiveCount, 12 * 94 * 96);
}

TEST_F(BuilderTest, ShapesWithoutEvaluatorSitAtTheObjectOrigin) {
    for (int code : {24, 29, 30, 12, 99}) {
        SCOPED_TRACE(code);
        const auto shape = static_cast<uint8_t>(code);
        ObjectRecord& o = object(0, shape, 64, 64, 64, 3, 2);
        o.posX = 128;
        o.posY = -64;
        o.posZ = 320;
        buildMesh();
        EXPECT_EQ(primitiveCount, 12);
        for (int i = 0; i <= 2; ++i)
            for (int j = 0; j <= 3; ++j) EXPECT_POINT_NEAR(grid(i, j), 2, 5, -1, 0) << static_cast<int>(shape);
    }
}

// Normals of a flat plane: U runs toward -x, V toward +z in device space, so U x V points along +y.
TEST_F(BuilderTest, NormalsPerNormMode) {
    struct Case {
        uint8_t normMode;
        double ny;
    };
    const Case cases[] = {{0, 1}, {1, 0}, {2, -1}, {4, -1}, {5, 1}, {6, 1}, {200, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.normMode));
        object(0, SHAPE_PLANE, 64, 64, 0, 4, 4).normMode = c.normMode;
        buildMesh();
        for (int i = 0; i <= 4; ++i)
            for (int j = 0; j <= 4; ++j) {
                const GridPoint& g = grid(i, j);
                EXPECT_POINT_NEAR((Point3{g.nx, g.ny, g.nz}), 0, c.ny, 0, TOL) << int(c.normMode) << " " << i << "," << j;
            }
    }
}

TEST_F(BuilderTest, NormMode3PointsTowardTheLookAtPoint) {
    ObjectRecord& o = object(0, SHAPE_ELLIPSOID, 64, 64, 64, 8, 8);
    o.normMode = 3;
    o.posX = 640;
    camera.cameraState.targetY = 64;
    buildMesh();
    for (int i = 0; i <= 8; ++i)
        for (int j = 0; j <= 8; ++j) {
            const GridPoint& g = grid(i, j);
            const double n = std::sqrt(g.x * g.x + g.y * g.y + g.z * g.z);
            EXPECT_POINT_NEAR((Point3{g.nx, g.ny, g.nz}), -g.x / n, -g.y / n, -g.z / n, TOL);
        }
}

TEST_F(BuilderTest, SphereNormalsPointOutwardAndMatchAcrossTheSeam) {
    // With the unrotated camera the device axes are a mirror of the evaluation axes, and U x V
    // points outward.
    object(0, SHAPE_ELLIPSOID, 64, 64, 64, 16, 16);
    buildMesh();
    for (int i = 1; i < 16; ++i) {
        for (int j = 0; j < 16; ++j) {
            const GridPoint& g = grid(i, j);
            EXPECT_GT(g.nx * g.x + g.ny * g.y + g.nz * g.z, 0) << i << "," << j;
        }
        const GridPoint &first = grid(i, 0), &last = grid(i, 16);
        EXPECT_POINT_NEAR((Point3{last.nx, last.ny, last.nz}), first.nx, first.ny, first.nz, 0);
    }
}

// A closed surface has no crease: where the last row or column repeats the first, its normals are
// the first's. (The first and last rows lean their U differences diagonally in opposite directions,
// which left a hard line along a torus before.)
TEST_F(BuilderTest, ClosedShapesCarryTheFirstRowAndColumnNormalsAcrossTheSeam) {
    for (uint8_t shape : {SHAPE_TORUS, SHAPE_HEIGHT_TORUS, SHAPE_TUBE}) {
        SCOPED_TRACE(int(shape));
        object(0, shape, 64, 64, 64, 16, 12);  // 16 columns, 12 rows
        buildMesh();
        const bool closedRows = shape != SHAPE_TUBE;  // a tube's rows run from one open end to the other
        for (int j = 0; j <= 16; ++j) {
            const GridPoint &first = grid(0, j), &last = grid(12, j);
            if (closedRows) EXPECT_POINT_NEAR((Point3{last.nx, last.ny, last.nz}), first.nx, first.ny, first.nz, 0) << j;
            else EXPECT_GT(std::fabs(last.x - first.x) + std::fabs(last.y - first.y) + std::fabs(last.z - first.z), 0.1);
        }
        for (int i = 0; i <= 12; ++i) {
            const GridPoint &first = grid(i, 0), &last = grid(i, 16);
            EXPECT_POINT_NEAR((Point3{last.nx, last.ny, last.nz}), first.nx, first.ny, first.nz, 0) << i;
        }
    }
}

TEST_F(BuilderTest, OpenShapesTakeTheBackwardDifferenceInTheLastColumn) {
    // A plane bent by a shear: the last column's normal continues the surface, not the next row's start.
    object(0, SHAPE_PLANE, 64, 64, 0, 4, 4);
    addModifier(0, 28, 0, 0, 0, 0, 64);  // z += y * 33 / 65
    buildMesh();
    for (int i = 0; i <= 4; ++i) {
        const GridPoint &inner = grid(i, 3), &last = grid(i, 4);
        EXPECT_POINT_NEAR((Point3{last.nx, last.ny, last.nz}), inner.nx, inner.ny, inner.nz, 1e-12) << i;
    }
}

TEST_F(BuilderTest, LinkChainAppliesEachObjectOnce) {
    ObjectRecord& a = object(0, 24, 64, 64, 64, 1, 1);
    ObjectRecord& b = object(1, 24, 64, 64, 64, 1, 1);
    a.linkMode = 1;
    a.linkObj = 1;
    b.linkMode = 1;
    b.linkObj = 0;  // back to the base object: the chain stops
    addModifier(0, 34, 64, 0, 0, 0, 0);   // move +1 x
    addModifier(0, 20, 0, 0, 0, 0, 192);  // x * 3
    addModifier(1, 34, 0, 128, 0, 0, 0);  // move +2 y
    buildMesh();
    EXPECT_POINT_NEAR(grid(0, 0), 3, 0, 2, TOL);
    EXPECT_EQ(scene.objectCursor[0], 0);  // the cursor is restored
    b.linkObj = 2;  // B -> C -> B: C applied once, B not again
    ObjectRecord& c = object(2, 24, 64, 64, 64, 1, 1);
    c.linkMode = 1;
    c.linkObj = 1;
    addModifier(2, 34, 0, 0, 64, 0, 0);
    buildMesh();
    EXPECT_POINT_NEAR(grid(1, 1), 3, 1, 2, TOL);
    EXPECT_EQ(scene.objectCursor[0], 0);
}

TEST_F(BuilderTest, ModeTwoLinkShiftsIntoTheBaseObjectsFrame) {
    ObjectRecord& a = object(0, 24, 64, 64, 64, 1, 1);
    a.posX = 64;
    a.linkMode = 2;
    a.linkObj = 1;
    ObjectRecord& b = object(1, 24, 64, 64, 64, 1, 1);
    b.posY = 128;
    addModifier(1, 19, 0, 0, 0, 0, 128);  // scale by 2 about the origin
    buildMesh();
    // B scales the point shifted by A's position ((0,0,0) + (1,0,0)) -> (2,0,0), shifts it back and
    // adds its own position (0,2,0); the camera step then adds A's position again.
    EXPECT_POINT_NEAR(grid(0, 0), 2, 0, 2, TOL);
    EXPECT_EQ(meshEval.linkShift, 0);
}

TEST_F(BuilderTest, BillboardFacesTheViewerWhateverTheCamera) {
    const CameraState eyes[] = {{0, 0, 0, 0, 0, 100, 0, 1}, {0, 0, 0, 300, -200, 50, 0.3, 2}, {10, 20, 30, -90, 40, -70, 0, 0.5}};
    for (const CameraState& eye : eyes) {
        SCOPED_TRACE("eye at " + std::to_string(eye.eyeX) + "," + std::to_string(eye.eyeY) + "," + std::to_string(eye.eyeZ));
        camera.cameraState = eye;
        computeCameraBasis();
        ObjectRecord& o = object(0, SHAPE_BILLBOARD, 64, 128, 0, 2, 2);
        o.posX = 300;
        o.posZ = -100;
        buildMesh();
        const GridPoint& centre = grid(1, 1);
        const Vec3d c = cameraTransform((300 - eye.targetX) / 64, (0 - eye.targetY) / 64, (-100 - eye.targetZ) / 64);
        EXPECT_POINT_NEAR(centre, c.x * eye.scale, c.y * eye.scale, c.z * eye.scale, TOL);
        // Corner (0, 0) is the plane's (sX, -sY, 0), unrotated, as (ox, oz, oy).
        const GridPoint& corner = grid(0, 0);
        EXPECT_POINT_NEAR(corner, centre.x + 1 * eye.scale, centre.y, centre.z - 2 * eye.scale, TOL);
    }
}

TEST_F(BuilderTest, ScreenRectangleIgnoresTheCameraAndPosZ) {
    ObjectRecord& o = object(0, SHAPE_SCREEN_RECT, 256, 256, 0, 2, 2);
    o.posX = 64;
    o.posY = -128;
    buildMesh();
    GridPoint before[9];
    std::memcpy(before, meshGrid, sizeof before);
    EXPECT_POINT_NEAR(before[0], -4 + 1, 0, -4 - 2, TOL);
    camera.cameraState = {500, 40, 3, 0, 900, 10, 1.0, 3.0};
    computeCameraBasis();
    o.posZ = 5000;
    buildMesh();
    EXPECT_EQ(std::memcmp(before, meshGrid, sizeof before), 0);
}

TEST_F(BuilderTest, ScreenRectangleTakesItsOwnModifiersButNoLinks) {
    ObjectRecord& o = object(0, SHAPE_SCREEN_RECT, 256, 256, 0, 2, 2);
    o.linkMode = 1;
    o.linkObj = 1;
    object(1, 24, 0, 0, 0, 1, 1);
    addModifier(0, 34, 64, 0, 0, 0, 0);
    addModifier(1, 34, 0, 640, 0, 0, 0);
    buildMesh();
    EXPECT_POINT_NEAR(grid(1, 1), 1, 0, 0, TOL);
}

TEST_F(BuilderTest, EveryBuildResetsTheAnimationClockRate) {
    object(0, SHAPE_PLANE, 64, 64, 0, 2, 2);
    object(1, SHAPE_PLANE, 64, 64, 0, 2, 2);
    addModifier(0, 63, 0, 0, 0, 512, 0);
    modifierClock.animSpeed = 77;
    buildMesh();
    EXPECT_EQ(modifierClock.animSpeed, 512);
    selectObject(1);
    buildMesh();
    EXPECT_EQ(modifierClock.animSpeed, 256);
}

TEST_F(BuilderTest, MaskStartsAtOneForEveryBuild) {
    object(0, SHAPE_PLANE, 64, 64, 0, 3, 3);
    addModifier(0, 42, 0, 0, 0, 0, 0);  // switch every point off
    buildMesh();
    EXPECT_EQ(meshEval.pointMask[2][2], 0);
    modifiers(0).count = 0;
    buildMesh();
    for (int i = 0; i <= 3; ++i)
        for (int j = 0; j <= 3; ++j) EXPECT_EQ(meshEval.pointMask[i][j], 1);
    resetMeshBuilder();
    EXPECT_EQ(meshEval.pointMask[255][255], 1);
}

TEST_F(BuilderTest, TextureCoordinatesComeFromTheFractionsTheModifiersLeave) {
    ObjectRecord& o = object(0, SHAPE_PLANE, 64, 64, 0, 4, 4);
    o.texRepU = 2;
    o.texRepV = 5;
    addModifier(0, 56, 0, 0, 0, 32, 64);  // scroll u by 0.25, v by 0.5
    buildMesh();
    EXPECT_NEAR(grid(1, 2).u, 2 * (0.5 + 0.25), TOL);
    EXPECT_NEAR(grid(1, 2).v, 5 * (0.25 + 0.5), TOL);
}

}  // namespace
