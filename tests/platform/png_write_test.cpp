// PNG output read back by stb_image: every size, both pixel layouts, the exact pixels.
#include <gtest/gtest.h>
#include <stb_image.h>

#include <cstdint>
#include <vector>

#include "platform/image_write.h"

namespace {

// Pixels with every byte value in every channel and sharp steps between neighbours, so that a
// wrong filter, row length or channel order shows.
std::vector<uint8_t> testPixels(int width, int height, int channels) {
    // One byte per channel and no padding, so each row is width * channels bytes; the product is
    // taken in size_t.
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height) * static_cast<size_t>(channels));
    // The index is multiplied by 37, which is odd, so neighbouring bytes differ, and the other
    // terms break up any repeat; for example i = 0, 1, 2, 3 give 0, 37, 74 and 114 (111 + 1 * 3).
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<uint8_t>((i * 37 + (i / 3) * (i % 7)) ^ (i >> 5));
    return pixels;
}

TEST(PngWrite, DecodesToThePixelsEncoded) {
    const struct {
        int width, height;
    } sizes[] = {{1, 1}, {1, 7}, {7, 1}, {3, 5}, {33, 17}, {640, 480}, {801, 3}};
    for (const auto& s : sizes)
        for (PngPixels layout : {PngPixels::Rgb, PngPixels::Rgba}) {
            SCOPED_TRACE(std::to_string(s.width) + "x" + std::to_string(s.height) + (layout == PngPixels::Rgb ? " rgb" : " rgba"));
            // The layout's enum value is used as the bytes per pixel, both for the test pixels and
            // for the channel count asked of stb_image.
            const int channels = static_cast<int>(layout);
            const std::vector<uint8_t> pixels = testPixels(s.width, s.height, channels);
            std::vector<uint8_t> png;
            ASSERT_TRUE(encodePng(pixels.data(), layout, s.width, s.height, png)) << s.width << "x" << s.height;
            int w = 0, h = 0, stored = 0;
            // stb_image converts to `channels` on decoding but reports in `stored` the channel
            // count the PNG itself holds, so the later check tells an RGB file from an RGBA one.
            uint8_t* decoded = stbi_load_from_memory(png.data(), static_cast<int>(png.size()), &w, &h, &stored, channels);
            ASSERT_NE(decoded, nullptr) << s.width << "x" << s.height << ": " << stbi_failure_reason();
            EXPECT_EQ(w, s.width);
            EXPECT_EQ(h, s.height);
            EXPECT_EQ(stored, channels) << s.width << "x" << s.height;
            EXPECT_TRUE(std::equal(pixels.begin(), pixels.end(), decoded)) << s.width << "x" << s.height << ", " << channels;
            stbi_image_free(decoded);
        }
}

// A zero width or a zero height must each make encodePng fail.
TEST(PngWrite, RefusesAnEmptyPicture) {
    const uint8_t pixel[4] = {};
    std::vector<uint8_t> png;
    EXPECT_FALSE(encodePng(pixel, PngPixels::Rgb, 0, 1, png));
    EXPECT_FALSE(encodePng(pixel, PngPixels::Rgba, 1, 0, png));
}

}  // namespace
