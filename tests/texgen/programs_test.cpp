// Validation of the stored texture table before anything runs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "texgen/texture_programs.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Wraps a program stream into a whole table that declares `programs` programs, so each test can
// give only the stream.
Bytes table(const Bytes& stream, uint32_t programs) { return makeTextureTable(stream.data(), stream.size(), programs); }

// Writes v little-endian at byte `at`. The tests use it to overwrite a stored count after table()
// has built it.
void put32(Bytes& t, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) t[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

// Gives "ok" when the table validates; otherwise gives the validator's message, so a test can
// compare both outcomes as strings.
std::string check(const Bytes& t) {
    std::string error;
    return validateTexturePrograms(t.data(), t.size(), error) ? "ok" : error;
}

TEST(TexturePrograms, SplitFindsTheStreamCountAndOperandCounts) {
    // The stream is one header (2, 0, 1) followed by a single instruction of opcode 48: 4 bytes in
    // all.
    const Bytes t = table({2, 0, 1, 48}, 1);
    TexProgramTable parts;
    ASSERT_TRUE(splitTextureTable(t.data(), t.size(), parts));
    EXPECT_EQ(parts.streamSize, 4u);
    EXPECT_EQ(parts.texProgramCount, 3u);
    EXPECT_EQ(parts.programsRun(), 1u);
    EXPECT_EQ(parts.opArgCount[11], 7u);
    EXPECT_EQ(parts.opArgCount[52], 7u);
    // Past the stream come 253 bytes: the zero separator, a 4-byte program count and 62 four-byte
    // operand counts (1 + 4 + 248), the minimum that the "short" case demands.
    EXPECT_EQ(t.size(), 4 + 253u);
}

TEST(TexturePrograms, WellFormedTablesPass) {
    // Programs without instructions (stepCount 0 and 1), then text and a stamp of step #3 = #n + 1.
    EXPECT_EQ(check(table({0, 0, 1, 1, 2, 16, 3, 0, 32, 15, 1, 2, 16, 'A', 'B', 0, 14, 1, 2, 3, 4, 5}, 3)), "ok");
    // An empty stream that declares no programs is still well formed.
    EXPECT_EQ(check(table({}, 0)), "ok");
    // A step reference to #n + 1 (the final copy) is allowed; so are unused trailing bytes.
    EXPECT_EQ(check(table({3, 0, 1, 10, 14, 0, 0, 3, 64, 0, 99, 99}, 1)), "ok");
    // 61 instructions at side 1024 need 63 x 4 MiB = 252 MiB: the whole step history.
    Bytes big = {62, 0, 32};
    // The header byte 62 means 61 instructions, each of them opcode 10 with no operand bytes.
    big.insert(big.end(), 61, 10);
    EXPECT_EQ(check(table(big, 1)), "ok");
}

TEST(TexturePrograms, MalformedTablesAreRefusedWithOffsetAndExpectation) {
    struct Case {
        const char* what;
        Bytes table;
        const char* message;
    };
    // One instruction more than the largest case that passes.
    Bytes tooMany = {63, 0, 32};  // 62 instructions at side 1024: 256 MiB
    tooMany.insert(tooMany.end(), 62, 10);
    Bytes badCount = table({1, 0, 1}, 1);
    // 3 + 5 + 4 * 11 = 52 is the operand count of opcode 11: stream, separator, program count,
    // then 11 entries. The value 8 is just past 0..7.
    put32(badCount, 3 + 5 + 4 * 11, 8);
    Bytes badSeparator = table({1, 0, 1}, 1);
    // Offset 3 is the separator right after the 3-byte stream, and it must be zero.
    badSeparator[3] = 1;
    Bytes hugeCount = table({}, 0);
    // With an empty stream, the program count starts at offset 1. 259 is one past the allowed 258.
    put32(hugeCount, 1, 259);
    const Case cases[] = {
        {"short", Bytes(252, 0), "offset 0: expected at least 253 bytes"},
        {"separator", badSeparator, "offset 3: expected the zero byte after the program stream"},
        {"operand count", badCount, "offset 52: expected an operand count of 0..7"},
        {"program count", hugeCount, "offset 1: expected a texProgramCount of at most 258"},
        {"missing program", table({1, 0, 1}, 2), "offset 3: expected a program header"},
        {"size 0", table({1, 0, 0}, 1), "offset 2: expected a sizeCode of 1..32"},
        {"size 33", table({1, 0, 33}, 1), "offset 2: expected a sizeCode of 1..32"},
        {"storage", table(tooMany, 1), "offset 0: expected a program whose bitmaps fit the 252 MiB step history"},
        {"opcode", table({2, 0, 1, 62}, 1), "offset 3: expected an opcode of 0..61"},
        {"operands", table({2, 0, 1, 11, 1, 2}, 1), "offset 6: expected the instruction's operands"},
        {"truncated", table({3, 0, 1, 48}, 1), "offset 4: expected an opcode"},
        {"text end", table({2, 0, 1, 15, 1, 2, 3, 'A', 'B'}, 1), "offset 9: expected the zero byte that ends a text"},
        {"text length", table({2, 0, 1, 15, 1, 2, 3, 'A', 'A', 'A', 'A', 'A', 'A', 'A', 'A', 'A', 'A', 'A', 'A', 'A', 'A', 'A', 'A', 'A', 'A', 'A', 'A', 'A', 'A', 'A', 'A', 'A', 'A', 'A', 'A', 'A', 'A', 'A', 'A', 'A', 'A', 'A', 'A', 0}, 1),
         "offset 7: expected a text of at most 35 characters"},
        {"stamp step", table({2, 0, 1, 14, 0, 0, 3, 64, 0}, 1), "offset 6: expected a step number among the program's bitmaps"},
        {"map step", table({3, 0, 1, 10, 30, 4, 0, 0, 0, 0}, 1), "offset 5: expected a step number"},
        {"mix step B", table({2, 0, 1, 40, 0, 3, 1, 1, 0}, 1), "offset 5: expected a step number"},
        {"scene", table({2, 0, 1, 9, 64, 0}, 1), "offset 4: expected a RndScn scene of 0..63"},
    };
    // Each message must contain the expected text, and it must start with the file and offset
    // prefix.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string error = check(c.table);
        EXPECT_NE(error.find(c.message), std::string::npos) << c.what << ": " << error;
        EXPECT_EQ(error.rfind("textures.bin offset ", 0), 0u) << c.what;
    }
}

TEST(TexturePrograms, ExactlyThirtyFiveCharactersFit) {
    // 35 characters plus the terminating zero are accepted; the "text length" case above shows
    // that a longer text is refused.
    Bytes stream = {2, 0, 1, 15, 1, 2, 3};
    stream.insert(stream.end(), 35, 'Q');
    stream.push_back(0);
    EXPECT_EQ(check(table(stream, 1)), "ok");
}

TEST(TexturePrograms, StepOperandsLeftInRegistersAreCheckedToo) {
    // A table whose StmpAdd takes only two operands reads its step from register 2, left there by
    // the FillRct before it.
    Bytes t = table({3, 0, 1, 11, 0, 0, 200, 0, 0, 0, 0, 14, 1, 2}, 1);
    // 14 + 5 + 4 * 14 is opcode 14's operand count in a 14-byte stream. The FillRct leaves 200 in
    // register 2 in t but 3 in fine, and only 3 names one of the program's steps.
    put32(t, 14 + 5 + 4 * 14, 2);
    EXPECT_NE(check(t).find("offset 11: expected a step number"), std::string::npos) << check(t);
    Bytes fine = table({3, 0, 1, 11, 0, 0, 3, 0, 0, 0, 0, 14, 1, 2}, 1);
    put32(fine, 14 + 5 + 4 * 14, 2);
    EXPECT_EQ(check(fine), "ok");
}

}  // namespace
