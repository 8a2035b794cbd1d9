// A worker's packed step history: the bitmaps a plan needs for a table of read patterns, a replay of
// many plans that checks every read finds its step and every step its prev, and pages given back
// reading as zeros.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <set>
#include <vector>

#include "platform/memory_pages.h"
#include "texgen/step_slots.h"

namespace {

// reads[s]: the earlier steps instruction s reads (reads[0] unused); n = reads.size() - 1.
using Reads = std::vector<std::set<uint32_t>>;

std::vector<uint32_t> lastReaders(const Reads& reads) {
    std::vector<uint32_t> last(reads.size() + 1);
    for (uint32_t s = 1; s < reads.size(); ++s)
        for (uint32_t t : reads[s]) last[t] = s;
    return last;
}

// Runs the plan as the interpreter does, tracking which step's bitmap each place holds (-1: what an
// earlier program left), and fails where a step or its prev is not where it is read.
void replay(const Reads& reads, const StepSlots& plan) {
    const auto n = static_cast<uint32_t>(reads.size() - 1);
    ASSERT_EQ(plan.place.size(), n > 0 ? n + 2 : 1);
    ASSERT_LE(plan.bitmaps, plan.place.size());
    EXPECT_EQ(plan.place[0], 0);
    if (n > 0) {
        EXPECT_EQ(plan.place[1], 1);
    }
    for (uint8_t p : plan.place) ASSERT_LT(p, plan.bitmaps);
    std::vector<int> holds(plan.bitmaps, -1);
    holds[0] = 0;
    for (uint32_t s = 1; s <= n; ++s) {
        const uint32_t at = plan.place[s];
        ASSERT_GE(at, 1u);
        EXPECT_EQ(holds[at - 1], static_cast<int>(s - 1)) << "the prev of step " << s;
        for (uint32_t t : reads[s]) EXPECT_EQ(holds[plan.place[t]], static_cast<int>(t)) << "step " << s << " reads " << t;
        holds[at] = static_cast<int>(s);
        const uint32_t next = plan.place[s + 1];
        ASSERT_GE(next, 1u);
        holds[next - 1] = static_cast<int>(s);  // the copy before it, or step s itself
        holds[next] = static_cast<int>(s);      // step s + 1 starts as a copy of step s (or over it)
    }
}

TEST(PackedHistory, ProgramsNeedTheBitmapsTheirReadsKeepAlive) {
    const struct Case {
        const char* what;
        Reads reads;
        uint32_t bitmaps;
    } cases[] = {
        {"no instructions: the cleared step 0 alone", {{}}, 1},
        {"one instruction: step 2 over step 1, its prev over step 0", {{}, {}}, 2},
        {"ten instructions reading nothing: each step over the one before", Reads(11), 2},
        {"each step reads the one before, which stays beside the next one's prev",
         {{}, {0}, {1}, {2}, {3}, {4}, {5}, {6}, {7}}, 3},
        {"step 8 of 10 mixes steps 1 and 2: they stay until then", {{}, {}, {}, {}, {}, {}, {}, {}, {1, 2}, {}, {}}, 5},
        {"two reads far apart: step 5's place splits the free ones",
         {{}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {2}, {}, {}, {}, {}, {}, {}, {}, {5}}, 5},
        {"every step read at the end: only the last copy goes over its prev", {{}, {}, {}, {}, {}, {0, 1, 2, 3, 4}}, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const StepSlots plan = packStepSlots(lastReaders(c.reads));
        EXPECT_EQ(plan.bitmaps, c.bitmaps);
        replay(c.reads, plan);
    }
}

// Many read patterns, from one read in a while to several a step; the replay holds for every one.
TEST(PackedHistory, EveryPlanKeepsEachReadStepAndEachPrevInPlace) {
    uint32_t state = 12345;
    auto next = [&](uint32_t below) {
        state = state * 1664525u + 1013904223u;
        return (state >> 8) % below;
    };
    for (int trial = 0; trial < 400; ++trial) {
        const uint32_t n = 1 + next(60);
        const uint32_t density = 1 + next(6);
        Reads reads(n + 1);
        for (uint32_t s = 1; s <= n; ++s)
            while (next(8) < density && reads[s].size() < 3) reads[s].insert(next(s));
        SCOPED_TRACE(testing::Message() << "trial " << trial << ", " << n << " instructions");
        replay(reads, packStepSlots(lastReaders(reads)));
        if (testing::Test::HasFatalFailure()) return;
    }
}

TEST(PackedHistory, PagesGivenBackReadAsZerosAndTheBytesAroundThemStay) {
    const auto page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    auto* block = static_cast<uint8_t*>(std::aligned_alloc(page, 8 * page));
    ASSERT_NE(block, nullptr);
    std::fill(block, block + 8 * page, uint8_t{0xA5});
    // From the middle of page 1 to the middle of page 5: pages 2 to 4 go back, nothing else.
    os::releasePages(block + page + page / 2, 4 * page);
    for (size_t i = 0; i < 8 * page; ++i) {
        const bool given = i >= 2 * page && i < 5 * page;
        ASSERT_EQ(block[i], given ? 0 : 0xA5) << "byte " << i;
    }
    // Still usable memory.
    block[3 * page] = 7;
    EXPECT_EQ(block[3 * page], 7);
    os::releasePages(block + page, page / 2);  // no whole page: nothing happens
    EXPECT_EQ(block[page], 0xA5);
    std::free(block);
}

}  // namespace
