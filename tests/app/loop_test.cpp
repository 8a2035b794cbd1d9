// --loop: when the show ends it starts again from the state it first started from, and plays the
// same second pass.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "app/built_in_show.h"
#include "app/playback.h"
#include "platform/os.h"
#include "render/frame.h"
#include "scene/camera.h"
#include "scene/scene_tables.h"
#include "sequence/director.h"
#include "sequence/paths.h"
#include "sequence/slides.h"
#include "sequence/sequencing_modules.h"
#include "sequence/start_copies.h"

namespace {

std::vector<uint8_t> bytesOf(const void* at, size_t size) {
    const auto* p = static_cast<const uint8_t*>(at);
    return {p, p + size};
}

// What a pass starts from: the tables, the camera, the start copies, the slides and paths, the
// events still to come.
struct PassStart {
    std::vector<uint8_t> tables, cameraState, startCopies, slideState, pathState, eventsDone;
};

PassStart passStartNow() {
    return {bytesOf(&scene, sizeof scene),   bytesOf(&camera.cameraState, sizeof camera.cameraState),
            bytesOf(&copies, startCopiesBytes()), bytesOf(&slides, sizeof slides),
            bytesOf(&paths, sizeof paths),   bytesOf(director.eventDone, sizeof director.eventDone)};
}

TEST(Loop, TheSecondPassStartsFromTheStateTheFirstStartedFrom) {
    ASSERT_NO_FATAL_FAILURE(startBuiltInShow());
    selectScene(2);
    setPlaybackOptions(PlaybackOptions{.loop = true});
    afterShowStart();
    const PassStart first = passStartNow();
    const uint32_t startTick = static_cast<uint32_t>(director.showStartTick);

    for (uint32_t ms = 0; director.showTime <= SHOW_LENGTH_MS; ms += 20) {
        os::advanceVirtualClock(startTick + ms);
        directorUpdate();
    }
    // Whatever else wrote the tables during the pass: a slot the show never uses, and one it does.
    scene.modifiers[objectIndex(SCENE_COUNT - 1, OBJECT_SLOTS - 1)].entries[3].param2 = 77;
    scene.objects[objectIndex(2, 0)].posY += 5;
    ASSERT_NE(passStartNow().tables, first.tables);
    afterFrame();  // past the end: the second pass starts

    const PassStart second = passStartNow();
    EXPECT_TRUE(second.tables == first.tables);
    EXPECT_EQ(second.cameraState, first.cameraState);
    EXPECT_EQ(second.startCopies, first.startCopies);
    EXPECT_EQ(second.slideState, first.slideState);
    EXPECT_EQ(second.pathState, first.pathState);
    EXPECT_EQ(second.eventsDone, first.eventsDone);
    setPlaybackOptions(PlaybackOptions{});
    releaseDevice();
}

// Every module the show's sequencing writes, by name, but the director's clock (its start tick
// differs from pass to pass): what the show looks like at a moment.
using ModuleBytes = std::map<std::string, std::vector<uint8_t>>;

ModuleBytes sequencingStateNow() {
    ModuleBytes state;
    for (const SequencingModule& m : SEQUENCING_MODULES)
        if (std::string(m.name) != "director") state[m.name] = bytesOf(m.at, m.size);
    state["director.eventDone"] = bytesOf(director.eventDone, sizeof director.eventDone);
    return state;
}

// Plays one pass in frames of 20 ms from the current start, drawing a frame at each probe time and
// keeping the state after it; the frame past the end lets --loop start the next pass.
std::map<uint32_t, ModuleBytes> playPass(const std::vector<uint32_t>& probesMs) {
    std::map<uint32_t, ModuleBytes> seen;
    const uint32_t startTick = static_cast<uint32_t>(director.showStartTick);
    for (uint32_t ms = 0;; ms += 20) {
        os::advanceVirtualClock(startTick + ms);
        directorUpdate();
        if (std::find(probesMs.begin(), probesMs.end(), ms) != probesMs.end()) {
            renderFrame();
            seen[ms] = sequencingStateNow();
        }
        const bool last = director.showTime > SHOW_LENGTH_MS;
        afterFrame();
        if (last) return seen;
    }
}

TEST(Loop, TheSecondPassPlaysAsTheFirst) {
    ASSERT_NO_FATAL_FAILURE(startBuiltInShow());
    selectScene(2);
    setPlaybackOptions(PlaybackOptions{.loop = true});
    afterShowStart();
    // The start, inside sections, on a cut, in the middle of slides and paths, near the end.
    const std::vector<uint32_t> probes = {0, 20, 7680, 15360, 31000, 46080, 61440, 92160, 122880, 141000, 153980};
    const std::map<uint32_t, ModuleBytes> first = playPass(probes);
    ASSERT_EQ(first.size(), probes.size());
    const std::map<uint32_t, ModuleBytes> second = playPass(probes);
    ASSERT_EQ(second.size(), probes.size());
    for (uint32_t ms : probes) {
        SCOPED_TRACE(std::to_string(ms) + " ms into the pass");
        for (const auto& [name, bytes] : first.at(ms)) EXPECT_TRUE(second.at(ms).at(name) == bytes) << name << " differs";
    }
    setPlaybackOptions(PlaybackOptions{});
    releaseDevice();
}

}  // namespace
