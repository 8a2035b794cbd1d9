// What a texture holds as its locks see it, on both back ends: zeros when new, the pixels an update
// gave it, and what drawing grabbed into it, never a copy older than that.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "mesh/mesh_builder.h"
#include "platform/gfx.h"
#include "platform/gfx_gl_state.h"
#include "platform/gfx_internal.h"
#include "scene/scene_tables.h"
#include "scene/texture_slots.h"

namespace {

constexpr int SIDE = 8;

class TextureContentsTest : public ::testing::TestWithParam<gfx::Backend> {
protected:
    void SetUp() override {
        gfx::DeviceDesc desc;
        desc.width = 32;
        desc.height = 24;
        desc.backend = GetParam();
        ASSERT_TRUE(gfx::createDevice(desc)) << gfx::lastError();
    }
    void TearDown() override { gfx::releaseDevice(); }

    // Level 0 as a read lock gives it, packed rows.
    static std::vector<uint8_t> read(gfx::Texture t) {
        const gfx::LockedRect r = gfx::lockTexture(t, gfx::LOCK_READONLY);
        std::vector<uint8_t> out;
        for (int y = 0; r.bits && y < SIDE; ++y)
            out.insert(out.end(), r.bits + y * r.pitch, r.bits + y * r.pitch + SIDE * 4);
        gfx::unlockTexture(t);
        return out;
    }
    // A different byte at every place of every row, for each `seed`.
    static std::vector<uint8_t> pattern(int seed) {
        std::vector<uint8_t> pixels(SIDE * SIDE * 4);
        for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<uint8_t>(seed * 31 + i * 7 + i / 64);
        return pixels;
    }
};

// Whether the driver clears it or zeros are uploaded into it, and over memory a released texture of
// other contents left behind.
TEST_P(TextureContentsTest, ANewTextureHoldsZeros) {
    const std::vector<uint8_t> zeros(SIDE * SIDE * 4, 0);
    for (bool driverClears : {true, false}) {
        if (GetParam() == gfx::Backend::GL) gfx::detail::gl::glState.clearTexture = driverClears;
        for (bool target : {false, true}) {
            const std::vector<uint8_t> pixels = pattern(1);
            const gfx::Texture before = gfx::createTexture(SIDE, target);
            gfx::updateTexture(before, pixels.data());
            gfx::releaseTexture(before);
            const gfx::Texture t = gfx::createTexture(SIDE, target);
            EXPECT_EQ(read(t), zeros) << "render target " << target << ", driver clears " << driverClears;
            gfx::releaseTexture(t);
        }
    }
}

TEST_P(TextureContentsTest, UpdatesAreReadBackAsGivenNeverFromAnOlderCopy) {
    const gfx::Texture t = gfx::createTexture(SIDE, false);
    for (int seed : {1, 2}) {
        SCOPED_TRACE(seed);
        const std::vector<uint8_t> pixels = pattern(seed);
        gfx::updateTexture(t, pixels.data());
        // Read twice: the second lock must not see anything but what the first saw.
        EXPECT_EQ(read(t), pixels) << "update " << seed;
        EXPECT_EQ(read(t), pixels) << "update " << seed << ", read again";
    }
    // A write lock after an update starts from the update and is what later locks read.
    const gfx::LockedRect w = gfx::lockTexture(t, 0);
    w.bits[5] = 0x42;
    gfx::unlockTexture(t);
    std::vector<uint8_t> expected = pattern(2);
    expected[5] = 0x42;
    EXPECT_EQ(read(t), expected);
    const std::vector<uint8_t> last = pattern(3);
    gfx::updateTexture(t, last.data());
    EXPECT_EQ(read(t), last);
}

// A copy read before a grab is not what a lock sees after it (the null device draws nothing: its
// render targets keep what they held).
TEST_P(TextureContentsTest, AGrabIsSeenByTheNextLock) {
    const gfx::Texture t = gfx::createTexture(SIDE, true);
    const std::vector<uint8_t> zeros(SIDE * SIDE * 4, 0);
    EXPECT_EQ(read(t), zeros);
    gfx::clear(gfx::CLEAR_TARGET, 0xFF204080, 1.0f, 0);
    gfx::stretchBackBufferToTexture(t);
    const std::vector<uint8_t> after = read(t);
    if (GetParam() == gfx::Backend::Null) {
        EXPECT_EQ(after, zeros);
        return;
    }
    for (size_t i = 0; i < after.size(); i += 4) {
        ASSERT_EQ(after[i], 0x80) << i;
        ASSERT_EQ(after[i + 1], 0x40) << i;
        ASSERT_EQ(after[i + 2], 0x20) << i;
    }
}

// The textures height shapes read have their copy before any frame (a first read lock allocates
// it); no other texture has one.
TEST(HeightMaps, AreReadBackOnceTheTexturesArePainted) {
    gfx::DeviceDesc desc;
    desc.backend = gfx::Backend::GL;
    ASSERT_TRUE(gfx::createDevice(desc)) << gfx::lastError();
    resetSceneTables();
    resetTextureSlots();
    for (int slot : {0, 3, 5, 9}) textureSlots[slot].texture = gfx::createTexture(SIDE, slot == 9);
    scene.displaceTexture[12] = 3;
    scene.displaceTexture[200] = 9;
    scene.displaceTexture[201] = 300;  // no such slot
    readHeightMaps();
    const auto copied = [](int slot) { return gfx::detail::record(textureSlots[slot].texture)->pixels != nullptr; };
    EXPECT_TRUE(copied(3));
    EXPECT_TRUE(copied(9));
    EXPECT_TRUE(copied(0));  // every other material's
    EXPECT_FALSE(copied(5));  // no material's: nothing keeps a copy of it
    gfx::releaseDevice();
    resetTextureSlots();
    resetSceneTables();
}

INSTANTIATE_TEST_SUITE_P(Backends, TextureContentsTest, ::testing::Values(gfx::Backend::Null, gfx::Backend::GL),
                         [](const ::testing::TestParamInfo<gfx::Backend>& b) {
                             return b.param == gfx::Backend::GL ? "GL" : "Null";
                         });

}  // namespace
