// A rendered frame on the real device (offscreen GL on llvmpipe).
#include "fixture.h"

namespace {

// Switches to the GL backend before sizing a 64x48 device, then draws scene 2 once; every pixel
// must read 120 in its first three bytes and the device must count exactly one frame.
TEST_F(ShellTest, AnEmptyFrameReadsBackGrey120Everywhere) {
    chooseDeviceBackend(gfx::Backend::GL, true);
    useDisplaySettings(DisplaySettings{64, 48, 1});
    ASSERT_TRUE(initDevice(0, shell.displaySettings)) << gfx::lastError();
    selectScene(2);
    renderFrame();
    const gfx::LockedRect rect = gfx::lockBackBuffer();
    ASSERT_NE(rect.bits, nullptr);
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x) {
            // Rows are rect.pitch bytes apart, which may exceed 64 * 4, and each pixel takes 4
            // bytes whose fourth is not checked.
            const uint8_t* p = rect.bits + y * rect.pitch + x * 4;
            ASSERT_EQ(p[0], 120);
            ASSERT_EQ(p[1], 120);
            ASSERT_EQ(p[2], 120);
        }
    EXPECT_EQ(gfx::frameCount(), 1u);
}

}  // namespace
