// A director on the virtual clock with a small timeline written by the test.
#pragma once
#include <gtest/gtest.h>

#include <initializer_list>

#include "platform/os.h"
#include "scene/camera.h"
#include "render/device.h"
#include "scene/scene_tables.h"
#include "sequence/camera_capture.h"
#include "sequence/director.h"
#include "sequence/paths.h"
#include "sequence/slides.h"
#include "sequence/start_copies.h"
#include "sequence/timeline.h"

// The tick count at show start; show time t is tick START_TICK + t.
constexpr uint32_t START_TICK = 5000;

inline TimelineCommand command(uint8_t kind, uint32_t durationMs = 0, uint8_t op1 = 0, uint8_t op2 = 0,
                               uint8_t op3 = 0, uint8_t op4 = 0, uint8_t op5 = 0, uint8_t op6 = 0) {
    TimelineCommand c{};
    c.kind = kind;
    c.durMinutes = static_cast<uint8_t>(durationMs / 60000);
    c.durSeconds = static_cast<uint8_t>(durationMs / 1000 % 60);
    c.durMilliseconds = static_cast<uint16_t>(durationMs % 1000);
    c.op1 = op1;
    c.op2 = op2;
    c.op3 = op3;
    c.op4 = op4;
    c.op5 = op5;
    c.op6 = op6;
    return c;
}

inline CameraState presetWithEye(double x, double y, double z) {
    CameraState c{};
    c.eyeX = x;
    c.eyeY = y;
    c.eyeZ = z;
    c.targetX = -x;
    c.targetY = 2 * y;
    c.targetZ = z + 1;
    c.roll = x / 1000;
    c.scale = 1 + x / 100;
    return c;
}

class SequenceTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetSceneTables();
        resetDirector();
        resetTimeline();
        resetCamera();
        resetDeviceState();
        os::setVirtualClock(true, START_TICK);
    }
    void TearDown() override { os::setVirtualClock(false, 0); }

    // Appends an event at `ms` with these commands (all carried out).
    TimelineEvent& addEvent(uint32_t ms, std::initializer_list<TimelineCommand> commands) {
        TimelineEvent& e = timeline.events[timeline.eventCount++];
        e = TimelineEvent{};
        e.minutes = static_cast<uint8_t>(ms / 60000);
        e.seconds = static_cast<uint8_t>(ms / 1000 % 60);
        e.milliseconds = static_cast<uint16_t>(ms % 1000);
        for (const TimelineCommand& c : commands) e.commands[e.commandCount++] = c;
        return e;
    }

    void start() {
        os::advanceVirtualClock(START_TICK);
        showStart();
    }
    // One frame at show time `ms`.
    void frameAt(uint32_t ms) {
        os::advanceVirtualClock(START_TICK + ms);
        directorUpdate();
    }

    static ObjectRecord& object(int s, int i) { return scene.objects[objectIndex(s, i)]; }
    static ModifierList& modifiers(int s, int i) { return scene.modifiers[objectIndex(s, i)]; }
    // The start copies of a slot a slide names.
    static SlotCopies& copiesOf(int s, int i) { return *slotCopies(objectIndex(s, i)); }
};
