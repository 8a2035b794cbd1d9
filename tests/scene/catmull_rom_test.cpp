// Catmull-Rom between the inner two of four keys, as the paths and slides use it.
#include <gtest/gtest.h>

#include "scene/catmull_rom.h"

namespace {

TEST(CatmullRom, PassesThroughTheInnerKeysWithSinglePrecisionCoefficients) {
    EXPECT_EQ(catmullRom(3, -7, 11, 40, 0.0), -7.0);
    EXPECT_EQ(catmullRom(3, -7, 11, 40, 1.0), 11.0);
    const double p0 = 0.1, p1 = 1.3, p2 = 2.7, p3 = 0.35, t = 0.3;
    const double k3 = static_cast<float>(3 * p1 - p0 - 3 * p2 + p3);
    const double k2 = static_cast<float>(2 * p0 - 5 * p1 + 4 * p2 - p3);
    const double expected = 0.5 * (2 * p1 + (p2 - p0) * t + k2 * t * t + k3 * t * t * t);
    EXPECT_EQ(catmullRom(p0, p1, p2, p3, t), expected);
    const double exact = 0.5 * (2 * p1 + (p2 - p0) * t + (2 * p0 - 5 * p1 + 4 * p2 - p3) * t * t +
                                (3 * p1 - p0 - 3 * p2 + p3) * t * t * t);
    EXPECT_NE(catmullRom(p0, p1, p2, p3, t), exact);
    // Keys evenly spaced on a line give the line itself.
    EXPECT_DOUBLE_EQ(catmullRom(100, 200, 300, 400, 0.25), 225.0);
}

}  // namespace
