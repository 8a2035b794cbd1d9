// --loop: when the show ends it starts again from the state it first started from.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "app/playback.h"
#include "app/built_in_show.h"
#include "platform/os.h"
#include "scene/camera.h"
#include "scene/scene_tables.h"
#include "sequence/director.h"
#include "sequence/paths.h"
#include "sequence/slides.h"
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
    scene.currentScene = 2;
    playback.loop = true;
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
    playback.loop = false;
    releaseDevice();
}

}  // namespace
