// The figures a frame keeps of itself: the counts it sent, matched against the device's call log on
// both back ends, the split of its time, and the ring of the last frames.
#include <gtest/gtest.h>

#include <vector>

#include "render/frame.h"
#include "app/engine_reset.h"

namespace {

using gfx::Call;

class FrameFiguresTest : public ::testing::Test {
protected:
    void start(gfx::Backend backend) {
        resetEngine(backend);
        useDisplaySettings(DisplaySettings{64, 48, 1});
        ASSERT_TRUE(initDevice(0, shell.displaySettings)) << gfx::lastError();
        selectScene(1);
    }
    void TearDown() override {
        gfx::setCallLog(nullptr, 0);
        releaseDevice();
    }

    static ObjectRecord& add(uint8_t shape, uint8_t segments, uint8_t blend = 0) {
        ObjectRecord& o = scene.objects[objectIndex(1, scene.objectCount[1]++)];
        o = ObjectRecord{};
        o.shape = shape;
        o.sizeX = o.sizeY = o.sizeZ = 64;
        o.segU = o.segV = segments;
        o.blend = blend;
        return o;
    }
    static void keyCurve(uint8_t keys) {
        add(SHAPE_KEY_CURVE, 1);
        ModifierList& list = scene.modifiers[objectIndex(1, static_cast<uint8_t>(scene.objectCount[1] - 1))];
        list.count = keys;
        for (int i = 0; i < keys; ++i) list.entries[i] = Modifier{static_cast<int16_t>(i * 16), 0, 0, 0, 0, 0};
    }
    // One frame with the call log on; the counts the log shows it sent, empty draws left out.
    gfx::FrameCounters renderLogged() {
        log.assign(8192, Call{});
        gfx::setCallLog(log.data(), static_cast<int>(log.size()));
        renderFrame();
        EXPECT_LT(gfx::callLogSize(), static_cast<int>(log.size()));
        gfx::FrameCounters seen;
        for (int i = 0; i < gfx::callLogSize(); ++i) {
            const Call& c = log[static_cast<size_t>(i)];
            if (c.kind != Call::Draw || c.b == 0) continue;
            ++seen.drawCalls;
            const bool lines = c.a == gfx::PT_LINESTRIP;
            seen.vertices += lines ? c.b + 1 : c.b * 3;
            seen.triangles += lines ? 0 : c.b;
        }
        gfx::setCallLog(nullptr, 0);
        return seen;
    }

    std::vector<Call> log;
};

TEST_F(FrameFiguresTest, AFrameCountsWhatItSentOnBothBackEnds) {
    for (gfx::Backend backend : {gfx::Backend::Null, gfx::Backend::GL}) {
        SCOPED_TRACE(backend == gfx::Backend::GL ? "GL" : "Null");
        start(backend);
        add(SHAPE_ELLIPSOID, 4);                       // 4 x 4 cells: 32 triangles
        add(SHAPE_TORUS, 2, 1);                        // blended pass: 8 triangles
        add(SHAPE_PLANE, 3).normMode = NORM_HIDDEN;    // built, never drawn
        add(SHAPE_PLANE, 255);                         // too many cells: an empty draw, not counted
        keyCurve(4);                                   // a line strip of 12 points
        const gfx::FrameCounters seen = renderLogged();
        const FrameFigures& f = lastFrameFigures();
        EXPECT_EQ(f.drawCalls, 3u);
        EXPECT_EQ(f.triangles, 40u);
        EXPECT_EQ(f.vertices, 40u * 3 + 12);
        EXPECT_EQ(f.drawCalls, seen.drawCalls);
        EXPECT_EQ(f.triangles, seen.triangles);
        EXPECT_EQ(f.vertices, seen.vertices);

        // The next frame counts afresh: the figures are a frame's, not a running total.
        scene.objectCount[1] = 1;
        renderLogged();
        EXPECT_EQ(lastFrameFigures().drawCalls, 1u);
        EXPECT_EQ(lastFrameFigures().triangles, 32u);
        TearDown();
    }
}

TEST_F(FrameFiguresTest, TheTimeSplitsIntoDirectorMeshesAndDrawing) {
    start(gfx::Backend::Null);
    keyCurve(4);
    renderFrame();
    EXPECT_EQ(lastFrameFigures().meshMs, 0.0);  // a key curve builds no mesh

    add(SHAPE_TORUS, 64);
    showStart();
    os::advanceVirtualClock(500);
    renderFrame();
    const FrameFigures& f = lastFrameFigures();
    EXPECT_EQ(f.showTime, 500.0);
    EXPECT_GE(f.directorMs, 0.0);
    EXPECT_GT(f.meshMs, 0.0);  // thousands of grid points take microseconds
    EXPECT_GE(f.drawMs, 0.0);
    EXPECT_GT(f.totalMs, 0.0);
    EXPECT_LE(f.directorMs + f.meshMs + f.drawMs, f.totalMs + 1e-9);
    EXPECT_NEAR(f.directorMs + f.meshMs + f.drawMs, f.totalMs, 1e-9);
}

TEST_F(FrameFiguresTest, TheRingKeepsTheLastFramesInOrder) {
    start(gfx::Backend::Null);
    EXPECT_EQ(frameFigureCount(), 0);
    EXPECT_EQ(lastFrameFigures().totalMs, 0.0);
    EXPECT_EQ(frameFiguresAt(0).totalMs, 0.0);

    const struct {
        int frames;  // rendered in all so far
        int held;
    } cases[] = {{1, 1}, {3, 3}, {FRAME_FIGURE_FRAMES, FRAME_FIGURE_FRAMES}, {FRAME_FIGURE_FRAMES + 7, FRAME_FIGURE_FRAMES},
                 {3 * FRAME_FIGURE_FRAMES + 1, FRAME_FIGURE_FRAMES}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.frames);
        while (static_cast<int>(frame.framesRendered) < c.frames) renderFrame();
        ASSERT_EQ(frameFigureCount(), c.held) << c.frames;
        const uint32_t oldest = static_cast<uint32_t>(c.frames - c.held);
        for (int i = 0; i < c.held; ++i) ASSERT_EQ(frameFiguresAt(i).frameNumber, oldest + static_cast<uint32_t>(i)) << c.frames;
        EXPECT_EQ(lastFrameFigures().frameNumber, static_cast<uint32_t>(c.frames - 1));
        EXPECT_GT(lastFrameFigures().totalMs, 0.0);
        EXPECT_EQ(frameFiguresAt(c.held).totalMs, 0.0) << "past the last frame";
        EXPECT_EQ(frameFiguresAt(-1).totalMs, 0.0);
    }
}

}  // namespace
