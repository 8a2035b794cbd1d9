// Source units to stored values: times, durations, lengths, colours, camera roll and scale.
#include <gtest/gtest.h>

#include "showc_test_support.h"

namespace {

// Reads a little-endian 16-bit word: the byte at `at` is the low part and the next byte the high
// part, so bytes 0x40, 0x01 give 320.
int u16At(const std::vector<uint8_t>& t, size_t at) { return t[at] | t[at + 1] << 8; }
// The same word taken as signed, so 0xFFA0 reads as -96.
int i16At(const std::vector<uint8_t>& t, size_t at) { return static_cast<int16_t>(u16At(t, at)); }

// A bar is 1920 ms and a beat 480 ms, so "bar 79 beat 3" is 151680 + 1440 = 153120 ms, stored as 2
// min, 33 s, 120 ms; raw values pass through unchanged.
TEST(Units, EventTimesAndDurationsAreStoredAsMinutesSecondsMilliseconds) {
    struct Case {
        const char* time;
        const char* duration;
        int minutes, seconds, millis;           // event time as stored
        int durMinutes, durSeconds, durMillis;  // first command's duration as stored
    } cases[] = {
        {"bar 24 beat 2", "2 bars", 0, 47, 40, 0, 3, 840},  // 24 × 1920 + 2 × 480 = 47040 ms
        {"bar 0", "1 beat", 0, 0, 0, 0, 0, 480},
        {"beat 2.5", "1 bar 2 beats", 0, 1, 200, 0, 2, 880},
        {"bar 79 beat 3", "3 beats", 2, 33, 120, 0, 1, 440},  // the last beat of the music
        {"1:02.345", "0:01.500", 1, 2, 345, 0, 1, 500},
        {"61.5s", "250ms", 1, 1, 500, 0, 0, 250},
        {"raw 0 75 1500", "raw 1 2 3", 0, 75, 1500, 1, 2, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.time) + " for " + c.duration);
        // One event holding one command: the event's time sits in bytes 4–7 and the command, coded
        // 2, in byte 9, with its duration in bytes 10–13.
        std::string src = std::string("at ") + c.time + "\n  SldCam fromPreset=0 toPreset=0 for " + c.duration + "\nend\n";
        auto built = showc_test::buildText(src);
        ASSERT_TRUE(built.ok) << src << built.firstError();
        const auto& t = built.tables.timeline;
        EXPECT_EQ(t[4], c.minutes) << c.time;
        EXPECT_EQ(t[5], c.seconds) << c.time;
        EXPECT_EQ(u16At(t, 6), c.millis) << c.time;
        EXPECT_EQ(t[9], 2) << "SldCam";
        EXPECT_EQ(t[10], c.durMinutes) << c.duration;
        EXPECT_EQ(t[11], c.durSeconds) << c.duration;
        EXPECT_EQ(u16At(t, 12), c.durMillis) << c.duration;
    }
}

TEST(Units, LengthsColoursAndCameraValues) {
    auto built = showc_test::buildText(
        "material m diffuse=1.0,0.5,64 specular=255,3.984375,0 ambient=0.3,0,0\n"
        "preset p target=1.5w,-96u,0w eye=-1w,2.25w,100u roll=0.5rad scale=0.75\n"
        "preset q roll=-90deg scale=70\n"
        "scene a\n  object o SHAPE_TORUS pos=1.5w,-96u,-512w size=0.015625w,32767u,2w\nend\n");
    ASSERT_TRUE(built.ok) << built.firstError();
    const auto& m = built.tables.materials;
    // Fractions are scaled by 64 and whole numbers kept: 0.5 gives 32, 3.984375 gives 255, 64
    // stays 64, and 0.3 × 64 = 19.2 is stored as 19.
    EXPECT_EQ(std::vector<int>(m.begin(), m.begin() + 9), (std::vector<int>{64, 32, 64, 255, 255, 0, 19, 0, 0}));
    const auto& p = built.tables.presets;
    std::vector<int> preset, second;
    for (int i = 0; i < 8; ++i) preset.push_back(i16At(p, 2 * i)), second.push_back(i16At(p, 16 + 2 * i));
    // One w is 64 u, so 1.5w gives 96 and 2.25w gives 144; scale 0.75 gives 48, and roll 0.5 rad
    // gives 50.
    EXPECT_EQ(preset, (std::vector<int>{48, 96, -96, 0, -64, 144, 100, 50}));  // scale·64, target, eye, roll·100
    // A whole-number scale of 70 is kept as it is, and -90 degrees is -1.5708 rad, stored as -157.
    EXPECT_EQ(second, (std::vector<int>{70, 0, 0, 0, 0, 0, 100, -157}));
    // One object: positions are stored as biased high parts and low parts, sizes as high and low parts.
    const auto& s = built.tables.scenes;
    // Column c is the word at byte 4 + 2(c − 1), after the two count words.
    auto column = [&](int c) { return u16At(s, 4 + 2 * (c - 1)); };  // words: count S, count n, then columns
    // 0.015625w is 1u: high part 0, low part 1.
    EXPECT_EQ(column(7) * 256 + column(8), 1);                       // sizeX = 1u
    EXPECT_EQ(column(9) * 256 + column(10), 32767);
    // High parts carry a bias of 128, so 96 is stored as 128 and 96, and -96 as 127 and 160.
    EXPECT_EQ((column(15) - 128) * 256 + column(16), 96);            // posX = 1.5w
    EXPECT_EQ((column(17) - 128) * 256 + column(18), -96);
    // -512w is -32768u, whose biased high part is 0.
    EXPECT_EQ(column(19), 0);                                        // posZ = -32768: high part 0, low 0
    EXPECT_EQ(column(20), 0);
    EXPECT_EQ(column(14), 13);                                       // SHAPE_TORUS
}

// Fog reads only its start and end: its size may be written with two values.
TEST(Units, FogTakesTwoSizes) {
    // The two builds must give identical scene bytes, so a missing third size is stored as 0u.
    auto two = showc_test::buildText("scene a\n  object f SHAPE_FOG size=12u,48u\nend\n");
    auto three = showc_test::buildText("scene a\n  object f SHAPE_FOG size=12u,48u,0u\nend\n");
    ASSERT_TRUE(two.ok) << two.firstError();
    EXPECT_EQ(two.tables.scenes, three.tables.scenes);
}

TEST(Units, DefaultsAreWhatAnAuthorExpects) {
    auto built = showc_test::buildText("scene a\n  object o SHAPE_TORUS\n  object l SHAPE_DIR_LIGHT\nend\n");
    ASSERT_TRUE(built.ok);
    const auto& s = built.tables.scenes;
    // With two objects each column holds one word per object, so column c of object o is word (c −
    // 1) × 2 + o.
    auto value = [&](int c, int object) { return u16At(s, 4 + 2 * ((c - 1) * 2 + object)); };
    for (int object : {0, 1}) {
        SCOPED_TRACE(object);
        EXPECT_EQ(value(1, object), 1) << "texture repeat 1";
        EXPECT_EQ(value(2, object), 1);
        EXPECT_EQ(value(4, object), 0) << "normal mode 0";
        EXPECT_EQ(value(13, object), 253) << "untextured: the white slot";
        EXPECT_EQ(value(21, object), 0) << "blend 0";
        EXPECT_EQ(value(23, object), 0) << "no link";
    }
    EXPECT_EQ(value(5, 0), 16) << "a mesh gets a 16 x 16 grid";
    EXPECT_EQ(value(5, 1), 0) << "a light builds no grid";
}

}  // namespace
