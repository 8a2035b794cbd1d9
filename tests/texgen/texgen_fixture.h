// Shared set-up for the texture stage tests: the working blocks, a null device and a texture stage
// positioned at a chosen step of a program of a chosen side.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <initializer_list>
#include <vector>

#include "app/shell.h"
#include "render/device.h"
#include "texgen/tex_operators.h"
#include "texgen/texture_stage.h"

using Bitmap = std::vector<uint8_t>;

inline void setRgb(uint8_t* p, uint8_t b, uint8_t g, uint8_t r) { p[0] = b, p[1] = g, p[2] = r; }

class TexgenTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        allocateWorkBlocks();
        chooseDeviceBackend(gfx::Backend::Null, false);
        ASSERT_TRUE(initDevice(0, shell.displaySettings));
    }

    void SetUp() override { resetTexgen(); }

    // Positions the stage at step `step` of a program of side `side`: prev (#step - 1) is painted
    // by `paint(x, y, pixel)` and copied into the current bitmap, as the stage does.
    void begin(int side, const std::function<void(int, int, uint8_t*)>& paint, int step = 1) {
        texgen.texSide = side;
        texgen.currentStep = step;
        texgen.currentBitmap = stepBitmap(step);
        uint8_t* prev = stepBitmap(step - 1);
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x) paint(x, y, prev + (static_cast<size_t>(y) * side + x) * 4);
        std::memcpy(texgen.currentBitmap, prev, bitmapBytes());
    }
    // Prev filled with one colour and alpha.
    void beginFlat(int side, uint8_t b, uint8_t g, uint8_t r, uint8_t alpha, int step = 1) {
        begin(side, [&](int, int, uint8_t* p) { p[0] = b, p[1] = g, p[2] = r, p[3] = alpha; }, step);
    }

    // Prev with a different colour in every pixel and alpha x + y, for the warps and rotations.
    void beginPattern(int side, int step = 1) {
        begin(side, [](int x, int y, uint8_t* p) {
            setRgb(p, static_cast<uint8_t>(x * 3), static_cast<uint8_t>(y * 5), static_cast<uint8_t>(x ^ y));
            p[3] = static_cast<uint8_t>(x + y);
        }, step);
    }
    // Expected result of a resampling operator: prev's colour from (sx, sy) = source(x, y), alpha kept.
    Bitmap resampled(const std::function<void(int, int, int&, int&)>& source) {
        const Bitmap before = prev();
        const int side = texgen.texSide;
        return make([&](int x, int y, uint8_t* p) {
            int sx = 0, sy = 0;
            source(x, y, sx, sy);
            const uint8_t* s = &before[(static_cast<size_t>(sy) * side + sx) * 4];
            setRgb(p, s[0], s[1], s[2]);
            p[3] = before[(static_cast<size_t>(y) * side + x) * 4 + 3];
        });
    }

    // Runs opcode with the given operands through the interpreter.
    void run(uint32_t opcode, std::initializer_list<int32_t> operands = {}) {
        texgen.currentOpcode = opcode;
        int i = 0;
        for (int32_t v : operands) texgen.opArgs[i++] = v;
        runTexOp();
    }

    Bitmap current() const { return Bitmap(texgen.currentBitmap, texgen.currentBitmap + bitmapBytes()); }
    Bitmap step(int k) const { return Bitmap(stepBitmap(k), stepBitmap(k) + bitmapBytes()); }
    Bitmap prev() const { return step(texgen.currentStep - 1); }
    const uint8_t* at(int x, int y) const {
        return texgen.currentBitmap + (static_cast<size_t>(y) * texgen.texSide + x) * 4;
    }

public:
    // A bitmap of the current side with every pixel given by `f`.
    static Bitmap make(const std::function<void(int, int, uint8_t*)>& f) {
        const int side = texgen.texSide;
        Bitmap b(static_cast<size_t>(side) * side * 4);
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x) f(x, y, &b[(static_cast<size_t>(y) * side + x) * 4]);
        return b;
    }
};

// Compares whole bitmaps and names the first differing pixel.
inline ::testing::AssertionResult sameBitmap(const Bitmap& expected, const Bitmap& actual) {
    if (expected.size() != actual.size()) return ::testing::AssertionFailure() << "sizes differ";
    const int side = texgen.texSide;
    for (size_t i = 0; i < expected.size(); ++i) {
        if (expected[i] != actual[i]) {
            const size_t px = i / 4;
            return ::testing::AssertionFailure()
                   << "pixel (" << px % side << ", " << px / side << ") byte " << i % 4 << ": expected "
                   << int(expected[i]) << ", got " << int(actual[i]);
        }
    }
    return ::testing::AssertionSuccess();
}

