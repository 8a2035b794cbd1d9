// What a program reads: the facts of the opcode rows a reload relies on, checked on every operator
// (colour never from alpha, alpha as the row says, a covering operator's colour not from the bitmap
// it starts from), and the inputs found by walking a table.
#include <array>
#include <cstring>

#include "scene/scene_tables.h"
#include "texgen/program_inputs.h"
#include "texgen/texture_programs.h"
#include "texgen_fixture.h"

namespace {

using Operands = std::array<int32_t, TEX_MAX_OPERANDS>;

uint8_t noiseByte(uint32_t seed, size_t i) {
    uint32_t v = (seed + 1) * 2654435761u ^ static_cast<uint32_t>(i) * 2246822519u;
    v ^= v >> 13;
    v *= 3266489917u;
    v ^= v >> 16;
    return static_cast<uint8_t>(v);
}

// The bitmaps an operator may read, each group filled from its own seed.
struct Start {
    uint32_t namedColour, namedAlpha;  // steps #0 and #1, which step operands name
    uint32_t colour, alpha;            // prev (#2) and the current step, a copy of it
};

class OperatorChannels : public TexgenTest {
protected:
    static constexpr int SIDE = 32;
    static constexpr int STEP = 3;

    Bitmap runFrom(uint8_t opcode, const Operands& a, const Start& s) {
        texgen.texSide = SIDE;
        const size_t bytes = bitmapBytes();
        for (int k = 0; k < STEP; ++k) {
            const bool named = k < STEP - 1;
            for (size_t i = 0; i < bytes; ++i) {
                const bool alpha = i % 4 == 3;
                const uint32_t seed = named ? (alpha ? s.namedAlpha : s.namedColour) : (alpha ? s.alpha : s.colour);
                stepBitmap(k)[i] = noiseByte(seed, k * bytes + i);
            }
        }
        texgen.currentStep = STEP;
        texgen.currentBitmap = stepBitmap(STEP);
        std::memcpy(texgen.currentBitmap, stepBitmap(STEP - 1), bytes);
        std::copy(a.begin(), a.end(), texgen.opArgs);
        std::strcpy(texgen.opText, "HI 42");
        texgen.currentOpcode = opcode;
        runTexOp();
        return current();
    }

    // Operand sets for `opcode`: extremes and seeded bytes, with steps among the earlier ones and
    // scenes among the existing ones, as validation leaves them.
    static std::vector<Operands> operandSets(uint8_t opcode) {
        std::vector<Operands> sets;
        for (uint32_t seed = 0; seed < 6; ++seed) {
            Operands a{};
            for (int i = 0; i < TEX_MAX_OPERANDS; ++i) {
                a[i] = seed == 0 ? 0 : seed == 1 ? 255 : seed == 2 ? 128 : noiseByte(seed * 97 + opcode, static_cast<size_t>(i));
                if (texStepOperand(opcode, i)) a[i] %= STEP;
            }
            if (opcode == TEX_OP_RNDSCN) a[0] %= SCENE_COUNT;
            sets.push_back(a);
        }
        return sets;
    }
};

bool sameChannel(const Bitmap& a, const Bitmap& b, bool alpha) {
    for (size_t i = 0; i < a.size(); ++i)
        if ((i % 4 == 3) == alpha && a[i] != b[i]) return false;
    return true;
}

TEST_F(OperatorChannels, ColourNeverComesFromAlphaAndAlphaAsTheRowSays) {
    for (int op = 0; op < TEX_OPCODE_COUNT; ++op) {
        const TexOpInfo& row = TEX_OPS[op];
        if (!row.handler) continue;
        for (const Operands& a : operandSets(static_cast<uint8_t>(op))) {
            SCOPED_TRACE(std::string(row.name) + " " + std::to_string(a[0]) + "," + std::to_string(a[1]));
            const Bitmap base = runFrom(static_cast<uint8_t>(op), a, {1, 2, 3, 4});
            const Bitmap otherAlpha = runFrom(static_cast<uint8_t>(op), a, {1, 5, 3, 6});
            EXPECT_TRUE(sameChannel(base, otherAlpha, false)) << "colour read alpha";
            switch (row.alpha) {
                case TexAlpha::Kept:
                    EXPECT_TRUE(sameChannel(base, runFrom(static_cast<uint8_t>(op), a, {7, 8, 9, 4}), true));
                    break;
                case TexAlpha::FromColour: EXPECT_TRUE(sameChannel(base, otherAlpha, true)); break;
                case TexAlpha::Written:
                    EXPECT_TRUE(sameChannel(base, runFrom(static_cast<uint8_t>(op), a, {7, 8, 9, 10}), true));
                    break;
            }
        }
    }
}

TEST_F(OperatorChannels, ACoveringOperatorsColourIgnoresTheBitmapItStartsFrom) {
    for (int op = 0; op < TEX_OPCODE_COUNT; ++op) {
        const TexOpInfo& row = TEX_OPS[op];
        if (!row.handler || row.stepOperands != 0) continue;  // a step mix reads its steps
        for (const Operands& a : operandSets(static_cast<uint8_t>(op))) {
            const bool covers = op == TEX_OP_FILLRCT ? fillRctCovers(a.data(), SIDE) : row.coversBitmap;
            if (!covers) continue;
            SCOPED_TRACE(row.name);
            EXPECT_TRUE(sameChannel(runFrom(static_cast<uint8_t>(op), a, {1, 2, 3, 4}),
                                    runFrom(static_cast<uint8_t>(op), a, {1, 2, 5, 6}), false));
        }
    }
}

// ---- Walking a table ---------------------------------------------------------------------------

using Bytes = std::vector<uint8_t>;

Bytes operator+(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

const Bytes CLR_ALL{42}, SET_ALP{46}, ALP_FRM_B{44};
const Bytes COVER{11, 127, 127, 255, 255, 1, 2, 3};  // FillRct over the whole bitmap
const Bytes PART{11, 10, 10, 20, 20, 1, 2, 3};       // FillRct over a corner

Bytes program(uint8_t side, uint8_t mode, const std::vector<Bytes>& instructions) {
    Bytes p{static_cast<uint8_t>(instructions.size() + 1), mode, side};
    for (const Bytes& i : instructions) p = p + i;
    return p;
}

struct LeftoverCase {
    const char* name;
    Bytes program;
    bool steps, result;
};

TEST(ProgramInputs, LeftoversAreFollowedPerStepColourAndAlphaApart) {
    const LeftoverCase cases[] = {
        {"cleared first", program(1, 0, {CLR_ALL, PART}), false, false},
        {"colour covered, alpha set", program(1, 0, {COVER, SET_ALP}), true, false},
        {"colour covered, alpha kept", program(1, 0, {COVER}), true, true},
        {"alpha from a covered colour", program(1, 0, {COVER, ALP_FRM_B}), true, false},
        {"drawn over leftovers", program(1, 0, {PART, SET_ALP}), true, true},
        {"not uploaded", program(1, 1, {PART}), true, false},
        {"a mix of the step it makes, first", program(1, 0, {{40, 1, 1, 255, 0, 0}, SET_ALP}), true, true},
        {"a mix of a later step", program(1, 0, {CLR_ALL, {40, 3, 0, 255, 0, 0}, SET_ALP}), true, true},
        {"a mix of earlier steps", program(1, 0, {CLR_ALL, PART, {40, 1, 2, 128, 128, 0}, SET_ALP}), false, false},
        {"no instructions", program(1, 0, {}), false, false},
    };
    for (const LeftoverCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes table = makeTextureTable(c.program.data(), c.program.size(), 1);
        std::string error;
        ASSERT_TRUE(validateTexturePrograms(table.data(), table.size(), error)) << error;
        const std::vector<TexProgramInputs> in = readProgramInputs(table.data(), table.size());
        ASSERT_EQ(in.size(), 1u);
        EXPECT_EQ(in[0].stepsReadLeftovers, c.steps);
        EXPECT_EQ(in[0].resultReadsLeftovers, c.result);
        EXPECT_EQ(in[0].size, c.program.size());
    }
}

TEST(ProgramInputs, FootprintTextCapturesAndWhereEachProgramStarts) {
    const Bytes first = program(2, 0, {CLR_ALL, {9, 5, 7}, {9, 130, 0}, {15, 0, 0, 16, 'A', 0}});
    const Bytes second = program(1, 0, {});
    const Bytes stream = first + second;
    const Bytes table = makeTextureTable(stream.data(), stream.size(), 2);
    const std::vector<TexProgramInputs> in = readProgramInputs(table.data(), table.size());
    ASSERT_EQ(in.size(), 2u);
    EXPECT_EQ(in[0].footprint, 6u * 64 * 64 * 4);  // #0 .. #5
    EXPECT_TRUE(in[0].drawsText);
    ASSERT_EQ(in[0].captures.size(), 1u);  // scene 130 captures nothing
    EXPECT_EQ(in[0].captures[0].scene, 5);
    EXPECT_EQ(in[0].captures[0].preset, 7);
    EXPECT_EQ(in[1].header.offset, first.size());
    EXPECT_EQ(in[1].footprint, 32u * 32 * 4);  // #0 only
    EXPECT_FALSE(in[1].drawsText);
}

// A table that stores fewer operands than an operator reads leaves the rest of the registers as the
// instructions before set them, even those of an earlier program.
TEST(ProgramInputs, RegistersAProgramReadsBeforeSettingThem) {
    const Bytes fillCrc{12, 1, 2, 3};  // stored with 3 operands: r, g, b come from earlier
    const Bytes stream = program(1, 0, {{11, 9, 9, 9, 9, 40, 50, 60}}) + program(1, 0, {CLR_ALL, fillCrc});
    Bytes table = makeTextureTable(stream.data(), stream.size(), 2);
    const size_t counts = table.size() - 4 * TEX_OPCODE_COUNT;
    table[counts + 4 * 12] = 3;
    const std::vector<TexProgramInputs> in = readProgramInputs(table.data(), table.size());
    ASSERT_EQ(in.size(), 2u);
    EXPECT_EQ(in[0].registersRead, 0);
    EXPECT_EQ(in[1].registersRead, 0b111000);
    EXPECT_EQ(in[1].entryRegisters[3], 9);
    EXPECT_EQ(in[1].entryRegisters[4], 40);
    EXPECT_EQ(in[1].entryRegisters[5], 50);
}

}  // namespace
