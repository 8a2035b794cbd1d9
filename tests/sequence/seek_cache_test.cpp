// Seeking the built-in show through the seek cache: any time, in any order, leaves every module's
// state byte for byte as playing straight from the start to that time does.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <map>
#include <random>
#include <vector>

#include "app/shell.h"
#include "mesh/mesh_builder.h"
#include "mesh/modifiers.h"
#include "platform/os.h"
#include "app/built_in_show.h"
#include "render/device.h"
#include "scene/camera.h"
#include "scene/scene_tables.h"
#include "sequence/camera_capture.h"
#include "sequence/director.h"
#include "sequence/frame_grid.h"
#include "sequence/paths.h"
#include "sequence/show_seek.h"
#include "sequence/sequencing_modules.h"
#include "sequence/slides.h"
#include "sequence/start_copies.h"

namespace {

using Module = SequencingModule;
const auto& MODULES = SEQUENCING_MODULES;
constexpr size_t MODULE_COUNT = std::size(MODULES);

// Two running sums over a module's 64-bit words (Fletcher's): any one word changed or moved changes
// them, and they keep up with memory, which a byte-wise hash of tens of MB a time does not.
struct Sums {
    uint64_t a = 0, b = 0;
    bool operator==(const Sums&) const = default;
};
using Digest = std::array<Sums, MODULE_COUNT>;

Sums sums(const void* at, size_t size) {
    const auto* bytes = static_cast<const uint8_t*>(at);
    Sums s;
    const auto add = [&s](uint64_t word) {
        s.a += word;
        s.b += s.a;
    };
    size_t i = 0;
    for (; i + 8 <= size; i += 8) {
        uint64_t word;
        std::memcpy(&word, bytes + i, 8);
        add(word);
    }
    uint64_t tail = 0;
    std::memcpy(&tail, bytes + i, size - i);
    add(tail);
    return s;
}

Digest digest() {
    Digest d;
    for (size_t i = 0; i < MODULE_COUNT; ++i) d[i] = sums(MODULES[i].at, MODULES[i].size);
    return d;
}

void expectSame(const Digest& seek, const Digest& straight, uint32_t frame, const char* how) {
    for (size_t i = 0; i < MODULE_COUNT; ++i)
        EXPECT_TRUE(seek[i] == straight[i]) << MODULES[i].name << " differs after " << how << " frame " << frame
                                         << " (" << frameTickMs(frame, SEEK_FPS) << " ms)";
}

// The start, the frames on both sides of the first snapshots, one in the middle and the end.
const std::vector<double> EDGE_TIMES_MS = {0, 16, 17, 1999, 2000, 2017, 3999, 4000, 77777, SHOW_LENGTH_MS};

// 50 times spread over the show: the edges and the rest drawn at random (always the same draw).
std::vector<double> seekTimesMs() {
    std::vector<double> times = EDGE_TIMES_MS;
    std::mt19937 random(21);
    std::uniform_real_distribution<double> anywhere(0, SHOW_LENGTH_MS);
    while (times.size() < 50) times.push_back(anywhere(random));
    return times;
}

uint32_t frameOf(double ms) { return frameAtSeconds(ms / 1000.0, SEEK_FPS); }

TEST(SeekCache, AnyTimeInAnyOrderGivesTheStateOfPlayingStraightThere) {
    struct Release {
        ~Release() {
            resetSeekCache();
            releaseDevice();
        }
    } release;
    ASSERT_NO_FATAL_FAILURE(startBuiltInShow());
    selectScene(2);
    startSeekCache();
    const uint32_t startTick = seekCache.startTick;

    // Straight from the start, the state at each time, and at the frame after each edge.
    std::vector<double> times = seekTimesMs();
    std::map<uint32_t, Digest> straight;
    for (double t : times) straight[frameOf(t)] = {};
    for (double t : EDGE_TIMES_MS) straight[frameOf(t) + 1] = {};
    const uint32_t last = straight.rbegin()->first;
    for (uint32_t k = 0; k <= last; ++k) {
        os::advanceVirtualClock(startTick + frameTickMs(k, SEEK_FPS));
        directorUpdate();
        if (straight.count(k)) straight[k] = digest();
    }

    const auto seekAndCompare = [&](double t, const char* how) {
        const uint32_t frame = frameOf(t);
        seekToMs(t);
        EXPECT_EQ(director.showTime, frameTickMs(frame, SEEK_FPS)) << how << " " << t << " ms";
        EXPECT_EQ(os::tickCount(), seekFrameTick(frame));
        expectSame(digest(), straight[frame], frame, how);
    };
    std::sort(times.begin(), times.end());
    for (double t : times) seekAndCompare(t, "seeking forwards to");
    for (auto t = times.rbegin(); t != times.rend(); ++t) seekAndCompare(*t, "seeking backwards to");
    std::shuffle(times.begin(), times.end(), std::mt19937(2));
    for (double t : times) {
        seekAndCompare(t, "seeking in no order to");
        if (std::find(EDGE_TIMES_MS.begin(), EDGE_TIMES_MS.end(), t) == EDGE_TIMES_MS.end()) continue;
        // The clock and the director's ticks are left so that the show goes on from there.
        const uint32_t next = frameOf(t) + 1;
        os::advanceVirtualClock(seekFrameTick(next));
        directorUpdate();
        expectSame(digest(), straight[next], next, "going on to");
    }

    // The memory the cache takes for the whole show: the base and a snapshot every 2 s.
    size_t pages = 0;
    for (const ShowSnapshot& s : seekCache.snapshots) pages += s.bytes.size();
    const auto mb = [](size_t bytes) { return static_cast<double>(bytes) / 1e6; };
    std::printf("[ figures  ] seek cache for the built-in show: %zu snapshots, base %.1f MB, snapshots %.2f MB "
                "(%.0f KB each on average), %.1f MB in all\n",
                seekCache.snapshots.size(), mb(snapshotBase.size), mb(pages),
                mb(pages) * 1e3 / static_cast<double>(seekCache.snapshots.size()), mb(seekCacheBytes()));
    EXPECT_EQ(seekCache.snapshots.size(), frameOf(*std::max_element(times.begin(), times.end())) / SEEK_SNAPSHOT_FRAMES + 1);
    // Pages that differ are few: all the snapshots of the show together take less than the base.
    EXPECT_LT(pages, snapshotBase.size);
}

}  // namespace
