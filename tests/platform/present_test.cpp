// Presenting into a window whose shape is not the picture's (--aspect keep): the 4:3 picture kept
// whole in the middle with black bars, read back from the window's own framebuffer; stretched, it
// fills the window.
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/gfx.h"
#include "platform/os.h"

namespace {

// What the window holds once the picture is placed, before the swap: the overlay is called there,
// with the window's framebuffer bound. Rows bottom first, RGBA.
struct WindowPixels {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    const uint8_t* atTopLeft(int x, int y) const { return &rgba[(static_cast<size_t>(height - 1 - y) * width + x) * 4]; }
};
WindowPixels windowPixels;

void readWindow() {
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    windowPixels.width = viewport[2];
    windowPixels.height = viewport[3];
    windowPixels.rgba.assign(static_cast<size_t>(viewport[2]) * static_cast<size_t>(viewport[3]) * 4, 0);
    glReadPixels(0, 0, viewport[2], viewport[3], GL_RGBA, GL_UNSIGNED_BYTE, windowPixels.rgba.data());
}

class PresentTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(os::init(os::Video::Sdl)) << "no video (the tests run under SDL_VIDEODRIVER=offscreen)";
    }
    void TearDown() override {
        gfx::setPresentOverlay(nullptr);
        if (gfx::deviceExists()) gfx::releaseDevice();
        os::shutdown();
    }
};

TEST_F(PresentTest, AKeptPictureSitsInTheMiddleBetweenBlackBars) {
    const struct {
        const char* what;
        int windowWidth, windowHeight;
        bool keepAspect;
        gfx::PictureRect picture;  // where the picture must be, from the top left
    } cases[] = {
        {"a 16:9 window, kept: bars left and right", 320, 180, true, {40, 0, 240, 180}},
        {"a tall window, kept: bars above and below", 160, 200, true, {0, 40, 160, 120}},
        {"a 4:3 window, kept: no bars", 320, 240, true, {0, 0, 320, 240}},
        {"a 16:9 window, stretched", 320, 180, false, {0, 0, 320, 180}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const os::Window window = os::createWindow("present test", c.windowWidth, c.windowHeight, os::defWindowProc, true);
        ASSERT_NE(window, 0);
        gfx::DeviceDesc desc;
        desc.width = 160;
        desc.height = 120;
        desc.keepAspect = c.keepAspect;
        desc.backend = gfx::Backend::GL;
        desc.window = window;
        ASSERT_TRUE(gfx::createDevice(desc)) << gfx::lastError();
        gfx::setPresentOverlay(readWindow);
        gfx::beginScene();
        gfx::clear(gfx::CLEAR_TARGET, 0xFF808080, 1.0f, 0);
        gfx::endScene();
        windowPixels = WindowPixels{};
        gfx::present();
        ASSERT_EQ(windowPixels.width, c.windowWidth);
        ASSERT_EQ(windowPixels.height, c.windowHeight);

        const gfx::PictureRect placed = gfx::presentedPicture();
        EXPECT_EQ(placed.x, c.picture.x);
        EXPECT_EQ(placed.y, c.picture.y);
        EXPECT_EQ(placed.width, c.picture.width);
        EXPECT_EQ(placed.height, c.picture.height);
        // Every pixel: grey inside the picture, black outside it.
        int wrongInside = 0, wrongOutside = 0;
        for (int y = 0; y < c.windowHeight; ++y)
            for (int x = 0; x < c.windowWidth; ++x) {
                const uint8_t* p = windowPixels.atTopLeft(x, y);
                const bool inside = x >= c.picture.x && x < c.picture.x + c.picture.width && y >= c.picture.y &&
                                    y < c.picture.y + c.picture.height;
                if (inside) wrongInside += p[0] != 0x80 || p[1] != 0x80 || p[2] != 0x80;
                else wrongOutside += p[0] != 0 || p[1] != 0 || p[2] != 0;
            }
        EXPECT_EQ(wrongInside, 0) << "pixels of the picture that are not its grey";
        EXPECT_EQ(wrongOutside, 0) << "pixels of the bars that are not black";
        gfx::setPresentOverlay(nullptr);
        gfx::releaseDevice();
        os::destroyWindow(window);
    }
}

}  // namespace
