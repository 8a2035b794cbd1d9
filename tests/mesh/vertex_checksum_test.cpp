// The builder's vertices, bit for bit, for a table of shapes and modifier lists: the checksums were
// recorded from the builder that evaluated every modifier entry afresh at every point, so a build that
// takes its constants once per build must land on exactly the same floats.
#include <cstdint>
#include <cstring>
#include <vector>

#include "mesh_fixture.h"

#include "mesh/modifiers.h"

namespace {

struct Entry {
    uint8_t kind;
    int16_t p0 = 0, p1 = 0, p2 = 0, p3 = 0, p4 = 0;
};

struct ChecksumCase {
    const char* name;
    uint8_t shape;
    uint8_t segU, segV;
    int16_t sx, sy, sz;
    uint8_t normMode;
    Entry entries[10];  // up to the first entry of kind 255
    uint64_t checksum;  // FNV-1a of every vertex's bytes
};

constexpr Entry END = {255, 0, 0, 0, 0, 0};

// The lists cover every family of kinds: sphere kinds in and out of their radius, the turns with
// constant angles, the rates over the grid, the texture kinds, the animators of each wave, and the
// mask switches that close the gate in front of animators and deformers on some points only.
const ChecksumCase CASES[] = {
    {"torusFiveTypical", SHAPE_TORUS, 64, 64, 90, 70, 110, 1,
     {{58, 0, 0, 0, 0, 300}, {60, 0, 0, 0, 0, 32}, {4, 0, 0, 0, 96, 40}, {23, 0, 0, 0, 16, 32}, {47, 0, 0, 0, 64, 16}, END},
     10493301380827112114ull},
    {"ellipsoidSpheres", SHAPE_ELLIPSOID, 24, 20, 64, 80, 96, 1,
     {{0, 10, 0, 0, 120, 20}, {0, 0, 5, 0, -90, 30}, {2, 0, 0, 0, 100, 50}, {3, 0, 10, 0, 90, 40}, {5, 0, 0, 0, 100, 30},
      {17, 0, 0, 0, 80, 300}, {18, 0, 0, 0, 60, 70}, {32, 0, 0, 0, 70, 20}, {29, 0, 0, 0, 90, 12}, END},
     3984541908645046211ull},
    {"tubeTurns", SHAPE_TUBE, 16, 12, 50, 60, 70, 2,
     {{8, 0, 0, 0, 100, 1}, {9, 0, 0, 0, 100, 3}, {10, 0, 0, 0, 100, 2}, {11, 0, 0, 0, 0, 1}, {12, 0, 0, 0, 0, 2},
      {13, 0, 0, 0, 0, 3}, {30, 0, 0, 0, 100, 20}, {31, 0, 0, 0, 100, 15}, {7, 0, 0, 0, 90, 25}, END},
     255137051592794199ull},
    {"planeRatesAndTexture", SHAPE_PLANE, 20, 20, 100, 100, 50, 1,
     {{35, 0, 0, 0, 64, 30}, {36, 0, 0, 0, 32, 20}, {47, 0, 0, 0, 64, 16}, {48, 0, 0, 0, 50, 20}, {49, 0, 0, 0, 60, 30},
      {50, 0, 0, 0, 40, 20}, {51, 0, 0, 0, 40, 20}, {46, 0, 0, 0, 0, 1}, {56, 0, 0, 0, 10, 20}, END},
     8244238358686059507ull},
    {"domeTapersAndShears", SHAPE_DOME, 18, 14, 80, 60, 90, 1,
     {{23, 0, 0, 0, 16, 32}, {24, 0, 0, 0, -8, 20}, {25, 0, 0, 0, 12, -16}, {26, 0, 0, 0, 0, 20}, {27, 0, 0, 0, 0, -10},
      {28, 0, 0, 0, 0, 15}, {37, 10, 0, 12, 20, 30}, {38, 5, 0, 5, 90, 25}, {33, 0, 40, 0, 0, 20}, END},
     9056142827695381507ull},
    {"boxAnimatorsOfEveryWave", SHAPE_BOX, 8, 8, 64, 64, 64, 1,
     {{58, 200, 300, 0, 100, 256}, {59, 0, 32, 0, 0, 32}, {60, 64, 64, 0, 32, 32}, {4, 0, 0, 0, 96, 40},
      {61, 10, 0, 20, 0, 40}, {19, 0, 0, 0, 0, 70}, {62, 30, 30, 30, 30, 30}, {34, 5, 5, 5, 0, 0}, {21, 0, 0, 0, 0, 80}, END},
     3378723226869604993ull},
    {"maskedAnimatorsAndDeformers", SHAPE_ELLIPSOID, 16, 16, 70, 70, 70, 1,
     {{65, 0, 0, 0, 3, 6}, {58, 100, 200, 0, 50, 256}, {60, 64, 0, 64, 32, 32}, {34, 10, 20, 0, 0, 0}, {44},
      {61, 20, 20, 20, 20, 20}, {2, 0, 0, 0, 100, 40}, {41}, {45, 0, 0, 0, 50, 0}, {19, 0, 0, 0, 0, 80}},
     14142983320376551303ull},
    {"torusMaskKindsAndClock", SHAPE_TORUS, 12, 10, 60, 50, 80, 1,
     {{67, 2, 1, 0, 4, 5}, {14}, {66, 0, 0, 0, 3, 0}, {15}, {43}, {16}, {39, 0, 0, 0, 60, 0}, {40, 20, 0, 0, 30, 0},
      {63, 0, 0, 0, 128, 0}, {53, 0, 0, 0, 40, 30}},
     18263102601002135091ull},
    {"screenRectTexture", SHAPE_SCREEN_RECT, 10, 8, 120, 90, 0, 1,
     {{52, 0, 0, 0, 30, 20}, {46, 0, 0, 0, 0, 3}, {55, 0, 0, 0, 90, 70}, {54, 0, 0, 0, 10, 10}, {1, 0, 0, 0, 30, 0}, END},
     12676725678078682795ull},
};

uint64_t vertexChecksum() {
    uint64_t h = 1469598103934665603ull;
    const auto* bytes = reinterpret_cast<const unsigned char*>(meshVertices);
    const size_t n = 3 * static_cast<size_t>(primitiveCount) * sizeof(MeshVertex);
    for (size_t k = 0; k < n; ++k) h = (h ^ bytes[k]) * 1099511628211ull;
    return h;
}

class VertexChecksumTest : public MeshTest {
protected:
    // Object `index` of the case with its list; objects 1 and 2 carry lists of their own for the links.
    static void setUpCase(const ChecksumCase& c) {
        ObjectRecord& o = object(0, c.shape, c.sx, c.sy, c.sz, c.segU, c.segV);
        o.normMode = c.normMode;
        o.posX = 30;
        o.posY = -20;
        o.posZ = 50;
        o.texRepU = 2;
        for (const Entry& e : c.entries) {
            if (e.kind == 255) break;
            addModifier(0, e.kind, e.p0, e.p1, e.p2, e.p3, e.p4);
        }
        camera.cameraState = {10, 20, 0, 300, -250, 120, 0.1, 1.0};
        computeCameraBasis();
        modifierClock.animPhase = 12.5;
    }
};

TEST_F(VertexChecksumTest, VerticesMatchTheRecordedBuilds) {
    for (const ChecksumCase& c : CASES) {
        SCOPED_TRACE(c.name);
        SetUp();
        setUpCase(c);
        buildMesh();
        EXPECT_EQ(vertexChecksum(), c.checksum) << c.name;
    }
}

// A chain of three objects, mode 1 then mode 2, each with animated lists; object 1 measures its
// distance to objects 0-2 and writes the amount of its next entry.
TEST_F(VertexChecksumTest, LinkChainsAndProximityMatchTheRecordedBuild) {
    setUpCase(CASES[0]);
    ObjectRecord& a = scene.objects[objectIndex(0, 0)];
    a.linkMode = 1;
    a.linkObj = 1;
    ObjectRecord& b = object(1, 24, 64, 64, 64, 1, 1);
    b.posX = 100;
    b.linkMode = 2;
    b.linkObj = 2;
    ObjectRecord& c = object(2, 24, 64, 64, 64, 1, 1);
    c.posY = 80;
    addModifier(1, 60, 10, 10, 10, 10, 10);
    addModifier(1, 64, 3, 0, 0, 0, 2);
    addModifier(1, 19, 0, 0, 0, 0, 70);
    addModifier(1, 2, 0, 0, 0, 90, 30);
    addModifier(2, 58, 0, 0, 0, 0, 300);
    addModifier(2, 61, 0, 0, 0, 20, 32);
    addModifier(2, 13, 0, 0, 0, 0, 1);
    addModifier(2, 34, 0, 0, 0, 0, 0);
    buildMesh();
    EXPECT_EQ(vertexChecksum(), 6399347244597954518ull);
}

// Nothing of one build is kept for the next: a changed entry, a changed phase and a changed list
// length all show in the next build as in a fresh one.
TEST_F(VertexChecksumTest, EachBuildSeesTheListAsItIsNow) {
    const ChecksumCase& c = CASES[0];
    setUpCase(c);
    buildMesh();
    ModifierList& l = modifiers(0);
    l.entries[2].param4 = 55;
    modifierClock.animPhase = 40.25;
    l.entries[l.count++] = Modifier{0, 0, 0, 0, 90, 21};
    buildMesh();
    const uint64_t again = vertexChecksum();
    std::vector<MeshVertex> kept(meshVertices, meshVertices + 3 * primitiveCount);

    SetUp();
    setUpCase(c);
    modifiers(0).entries[2].param4 = 55;
    modifierClock.animPhase = 40.25;
    addModifier(0, 21, 0, 0, 0, 0, 90);
    buildMesh();
    EXPECT_EQ(vertexChecksum(), again);
    EXPECT_EQ(std::memcmp(kept.data(), meshVertices, kept.size() * sizeof(MeshVertex)), 0);
}

}  // namespace
