/*
 * Checks paged snapshots of the modules the director's run touches: a base taken after start, a
 * snapshot holding only the pages that differ from it, and restores of either that must give back
 * every module's bytes exactly. The tests keep their own byte copies of every listed module to
 * compare against and change single bytes at page edges. showStart must also drop the seek cache
 * and its base.
 */
#include <cstring>
#include <vector>

#include "mesh/mesh_builder.h"
#include "mesh/modifiers.h"
#include "sequence/show_seek.h"
#include "sequence/sequencing_modules.h"
#include "sequence/show_snapshot.h"
#include "sequence_fixture.h"

namespace {

using Module = SequencingModule;
const auto& MODULES = SEQUENCING_MODULES;

using StateBytes = std::vector<std::vector<uint8_t>>;

// One byte vector per module, in MODULES order, so expectLive can match them by index.
StateBytes liveBytes() {
    StateBytes bytes;
    for (const Module& m : MODULES) {
        const auto* p = static_cast<const uint8_t*>(m.at);
        bytes.emplace_back(p, p + m.size);
    }
    return bytes;
}

void expectLive(const StateBytes& expected, const char* when) {
    for (size_t i = 0; i < std::size(MODULES); ++i)
        EXPECT_EQ(std::memcmp(MODULES[i].at, expected[i].data(), MODULES[i].size), 0) << MODULES[i].name << " " << when;
}

// A change at each edge of a page: a module's first byte, the two sides of a page boundary, the last
// byte of a module whose last page is short, and a module smaller than a page.
void bump(void* module, size_t at, int by) {
    // The uint8_t cast wraps the sum modulo 256.
    uint8_t& b = static_cast<uint8_t*>(module)[at];
    b = static_cast<uint8_t>(b + by);
}
void changeEdges(int by) {
    bump(&scene, 0, by);
    // Bytes SNAPSHOT_PAGE_BYTES - 1 and SNAPSHOT_PAGE_BYTES fall in the copies' first and second
    // pages.
    bump(&copies, SNAPSHOT_PAGE_BYTES - 1, by);
    bump(&copies, SNAPSHOT_PAGE_BYTES, by);
    bump(&copies, startCopiesBytes() - 1, by);
    modifierClock.animSpeed += by;
}

class SnapshotTest : public SequenceTest {
protected:
    // Drops the seek cache before the fixture's own teardown, so no snapshots carry over into the
    // next test.
    void TearDown() override {
        resetSeekCache();
        SequenceTest::TearDown();
    }
};

// After the five edge changes the snapshot holds five pages: three full ones, the whole modifier
// clock and the copies' short last page, in ascending page order.
TEST_F(SnapshotTest, HoldsOnlyThePagesThatDifferFromTheBase) {
    object(3, 4).posX = 77;
    addEvent(100, {command(CMD_SLD_OBJ, 500, 3, 4, 3, 5)});  // two slots' start copies
    start();
    takeSnapshotBase();
    ShowSnapshot s;
    takeSnapshot(s);
    EXPECT_TRUE(s.pages.empty());
    EXPECT_TRUE(s.bytes.empty());

    changeEdges(1);
    takeSnapshot(s);
    ASSERT_NE(startCopiesBytes() % SNAPSHOT_PAGE_BYTES, 0u) << "the test wants a short last page";
    ASSERT_EQ(s.pages.size(), 5u);
    EXPECT_EQ(s.pages[0], 0u);  // the scene's first page
    EXPECT_EQ(s.bytes.size(),
              3 * SNAPSHOT_PAGE_BYTES + sizeof modifierClock + startCopiesBytes() % SNAPSHOT_PAGE_BYTES);
    for (size_t i = 1; i < s.pages.size(); ++i) EXPECT_LT(s.pages[i - 1], s.pages[i]);
}

TEST_F(SnapshotTest, RestoreGivesBackTheExactBytes) {
    addEvent(100, {command(CMD_SLD_CAM, 500, 1, 2), command(CMD_SET_SCN, 0, 6)});
    camera.cameraPresets[2] = presetWithEye(300, 40, 9);
    start();
    takeSnapshotBase();
    const StateBytes atBase = liveBytes();

    frameAt(300);
    changeEdges(3);
    ShowSnapshot s;
    takeSnapshot(s);
    const StateBytes atSnapshot = liveBytes();

    frameAt(700);
    changeEdges(5);
    // paths is overwritten whole, not only at an edge, and must still come back byte for byte.
    std::memset(&paths, 0x5A, sizeof paths);
    restoreSnapshot(s);
    expectLive(atSnapshot, "after restoring the snapshot");
    restoreSnapshotBase();
    expectLive(atBase, "after restoring the base");
    restoreSnapshot(s);
    expectLive(atSnapshot, "after restoring the snapshot again");
}

TEST_F(SnapshotTest, ShowStartDropsTheSeekCache) {
    start();
    startSeekCache();
    seekToFrame(130);
    EXPECT_EQ(seekCache.snapshots.size(), 2u);
    EXPECT_NE(snapshotBase.bytes, nullptr);
    showStart();
    EXPECT_FALSE(seekCache.started);
    EXPECT_TRUE(seekCache.snapshots.empty());
    EXPECT_EQ(snapshotBase.bytes, nullptr);
    // Without a cache a seek leaves the show alone.
    const double before = director.showTime;
    seekToFrame(500);
    EXPECT_EQ(director.showTime, before);
}

}  // namespace
